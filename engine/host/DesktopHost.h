#pragma once
#include <filesystem>
#include <string>

#include "engine/host/Host.h"

struct _SDL_GameController;

namespace engine {

// The host on a desktop: analytics lines go, with a UTC timestamp, to analytics.jsonl in the data
// folder (one JSON object per line, appended); vibration rumbles the first connected gamepad.
// Without a gamepad or a display vibrating does nothing.
class DesktopHost final : public Host {
public:
    // `rumble` false leaves SDL alone entirely (tools, tests).
    explicit DesktopHost(bool rumble = true);
    ~DesktopHost() override;

    std::string CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) override;
    void Vibrate(int64_t milliseconds) override;

    // The data folder's analytics.jsonl at the time of asking.
    static std::filesystem::path analyticsFile();

private:
    void AppendAnalytics(const std::string& line);
    bool AppendLine(const std::filesystem::path& path, const std::string& text);
    void CloseAnalytics();
    bool FindGamepad();

    bool rumble_;
    bool sdlReady_ = false;
    bool sdlFailed_ = false;
    _SDL_GameController* pad_ = nullptr;
    int analyticsFd_ = -1;
    std::filesystem::path analyticsPath_;
};

} // namespace engine
