/*
 * Runs the engine in a browser page through Emscripten. The constructor creates the WebGL2
 * context, Pump fits the canvas's drawing buffer to its size on screen, and NextFrame gives the
 * frame's length from the real or the manual clock. RunFrames stores one callback for the whole
 * process and lets the browser call it.
 */
#include "engine/app/WebPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

WebPlatform::WebPlatform(const char* canvas, double fixedFrameSeconds) : canvas_(canvas), fixed_(fixedFrameSeconds) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_TRUE; // sprite masks
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c = emscripten_webgl_create_context(canvas_, &a);
    // Handles are positive and errors are not. Returning here leaves context_ at 0, so ok() is
    // false and the destructor has nothing to destroy.
    if (c <= 0) {
        Log::Error("WebGL2 is not available (error " + std::to_string(static_cast<long>(c)) + ")");
        return;
    }
    emscripten_webgl_make_context_current(c);
    context_ = static_cast<long>(c);
    // Sizes the canvas before the first frame; last_ is read afterwards so that this set-up is not
    // counted in that frame.
    Pump();
    last_ = clock_.Now();
}

WebPlatform::~WebPlatform() {
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebPlatform::Pump() {
    // Sharp on phones, but at most twice the CSS size: a 3x screen would triple the fill cost.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_, &cssW, &cssH);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), 2.0);
    // A 360 x 640 canvas on a 3x screen gets 720 x 1280. The lower bound of 1 covers a canvas with
    // no layout size.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Setting a canvas's size clears it even when the size is the same, so it is done only on a
    // change.
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(canvas_, w, h);
        width_ = w;
        height_ = h;
    }
    return true;
}

double WebPlatform::NextFrame() {
    if (fixed_ > 0) {
        manual_.Advance(fixed_);
        return fixed_;
    }
    const double now = clock_.Now();
    const double dt = now - last_;
    last_ = now;
    // A hidden tab gets no frames; coming back must not become a giant step.
    return std::clamp(dt, 0.0, 0.1);
}

namespace {
std::function<bool()> g_frame;
void OneFrame() {
    if (g_frame && !g_frame()) {
        emscripten_cancel_main_loop();
        // Dropping the callback also releases whatever it captured.
        g_frame = nullptr;
    }
}
} // namespace

void WebPlatform::RunFrames(std::function<bool()> frame) {
    g_frame = std::move(frame);
    // The first 0 leaves the pace to the browser's animation frames. The second makes this call
    // return at once, so `frame` must not refer to the caller's locals.
    emscripten_set_main_loop(OneFrame, 0, 0);
}

} // namespace engine
#endif
