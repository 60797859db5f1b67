#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class HostVibrator;

// The application that hosts the game on the device, as the game sees its activity: a message
// method taking two texts and answering one, and a vibration class. Main thread only.
class Host {
public:
    // The names the host publishes.
    static constexpr const char* kMessageMethod = "OnKestrelMessage";
    static constexpr const char* kAnalyticsFunction = "SendToFirebaseAnalytics";

    // A failed host call (no such method, or the host failed while answering).
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~Host();
    // An instance method of the activity called with two texts; throws Host::Error on failure.
    virtual std::string CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) = 0;
    // A new object of a host class made with its no-argument constructor; null when the host lacks it.
    virtual std::unique_ptr<HostVibrator> NewVibrator(const std::string& className);
    // The device vibrates for that many milliseconds.
    virtual void Vibrate(int64_t milliseconds) = 0;
};

} // namespace engine
