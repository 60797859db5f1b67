#pragma once
#include <cstdint>

namespace engine {

class Host;

// The host's vibration class: made afresh for every request, then asked to vibrate the activity.
class HostVibrator {
public:
    static constexpr const char* kClassName = "android.quillmoss.vibrate.VibratorTool";

    virtual ~HostVibrator();
    virtual void setVibrator(Host& activity, int64_t milliseconds);
};

} // namespace engine
