#pragma once
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace engine {

// A host that keeps every call, for tests.
class RecordingHost final : public Host {
public:
    struct Call {
        std::string method, funcName, param;
    };
    std::vector<Call> calls;
    std::vector<int64_t> vibrations; // milliseconds, in order
    int vibratorsMade = 0;

    // How it answers.
    std::string reply;
    bool failCalls = false;       // message calls throw Host::Error
    bool hasVibratorClass = true; // the vibration class exists

    std::string CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) override;
    std::unique_ptr<HostVibrator> NewVibrator(const std::string& className) override;
    void Vibrate(int64_t milliseconds) override { vibrations.push_back(milliseconds); }

    // The analytics lines sent, in order.
    std::vector<std::string> Analytics() const;
    void Clear();
};

} // namespace engine
