#pragma once
#include <functional>

#include "engine/app/Platform.h"
#include "engine/core/Clock.h"

namespace engine {

// The browser page: a WebGL2 context on the page's canvas, frames paced by the browser. The drawing
// buffer follows the canvas's size on screen at the device's pixel ratio. With fixedFrameSeconds, every
// frame lasts that long on a manual clock whatever the browser's pace (a bot playing the page sees the
// game as the desktop's bots do).
class WebPlatform final : public Platform {
public:
    explicit WebPlatform(const char* canvas = "#canvas", double fixedFrameSeconds = 0);
    ~WebPlatform() override;

    // False when the browser has no WebGL2.
    bool ok() const { return context_ != 0; }
    const Clock& clock() const override { return fixed_ > 0 ? static_cast<const Clock&>(manual_) : clock_; }
    bool Pump() override;
    double NextFrame() override;

    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    const char* canvas() const { return canvas_; }

    // Hands the frame loop to the browser: `frame` runs once per animation frame until it returns false.
    static void RunFrames(std::function<bool()> frame);

private:
    const char* canvas_;
    long context_ = 0;
    SystemClock clock_;
    ManualClock manual_;
    double fixed_;
    double last_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine
