#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/DesktopPlatform.h"
#include "engine/core/Log.h"

namespace {

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

engine::DesktopPlatform::Options OpenedLater(bool typedText) {
    engine::DesktopPlatform::Options o;
    o.hidden = true;
    o.vsync = false;
    o.openLater = true;
    o.typedText = typedText;
    return o;
}

// Video starts before the window; skipping the compose table for a run without typed text leaves the
// environment as it found it, and the window still opens.
TEST(DesktopPlatformStart, VideoStartsFirstAndTheEnvironmentStaysAsItWas) {
    const auto kept = Env("XCOMPOSEFILE");
    struct Case {
        std::optional<std::string> composeFile;
        bool typedText;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{"/nonexistent/Compose", false}, Case{std::nullopt, true}}) {
        SCOPED_TRACE(c.composeFile.value_or("(unset)") + (c.typedText ? ", typed text" : ""));
        SetEnv("XCOMPOSEFILE", c.composeFile);
        engine::DesktopPlatform platform(OpenedLater(c.typedText));
        EXPECT_FALSE(platform.ok()) << "no window before Open";
        if (!platform.StartVideo()) GTEST_SKIP() << "no video";
        EXPECT_EQ(Env("XCOMPOSEFILE"), c.composeFile);
        EXPECT_TRUE(platform.StartVideo()) << "a second start is a no-op";
        if (!platform.Open()) GTEST_SKIP() << "no window";
        EXPECT_TRUE(platform.ok());
    }
    SetEnv("XCOMPOSEFILE", kept);
}

// A video driver that cannot start is said once, by the start, not again by Open.
TEST(DesktopPlatformStart, AVideoStartThatFailsIsSaidOnce) {
    const auto kept = Env("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    {
        engine::DesktopPlatform platform(OpenedLater(false));
        EXPECT_FALSE(platform.StartVideo());
        EXPECT_FALSE(platform.Open());
        EXPECT_FALSE(platform.ok());
    }
    SetEnv("SDL_VIDEODRIVER", kept);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

} // namespace
