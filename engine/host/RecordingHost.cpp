/*
 * Answers host calls from public members that a test sets beforehand, and keeps what was asked in
 * others it reads afterwards.
 */
#include "engine/host/RecordingHost.h"

#include "engine/host/HostVibrator.h"

namespace engine {

std::string RecordingHost::CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) {
    // Both throws come before the call is stored, so a failed one leaves no record.
    if (failCalls) throw Host::Error("host call failed: " + method);
    if (method != kMessageMethod) throw Host::Error("no host method " + method);
    calls.push_back({method, arg0, arg1});
    return reply;
}

std::unique_ptr<HostVibrator> RecordingHost::NewVibrator(const std::string& className) {
    if (!hasVibratorClass) return nullptr;
    auto v = Host::NewVibrator(className);
    if (v) ++vibratorsMade;
    return v;
}

std::vector<std::string> RecordingHost::Analytics() const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.funcName == kAnalyticsFunction) out.push_back(c.param);
    return out;
}

// Only the records go; the reply and the two switches keep their values.
void RecordingHost::Clear() {
    calls.clear();
    vibrations.clear();
    vibratorsMade = 0;
}

} // namespace engine
