/*
 * Turns the browser's touch and mouse events on a canvas into the engine's touches. The
 * constructor registers static handlers with this object as their user pointer, and the destructor
 * removes them. The handlers pick the kind and finger number, Push maps the point to the reference
 * screen and queues it, and Poll empties the queue into the caller's list. The mouse counts as
 * finger 0 and only while its left button is held.
 */
#include "engine/app/WebTouchFeeder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include "engine/app/DesktopTouchFeeder.h"

namespace engine {
namespace {
constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1; // as on the desktop: touch fingers after the mouse

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebTouchFeeder*>(user);
    const auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchEvent::Kind::Down
                      : type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchEvent::Kind::Up
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchEvent::Kind::Move
                                                           : TouchEvent::Kind::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change. When a second finger lands while the
        // first rests, there are two entries but only the new one is pushed, so the first gets no
        // second Down.
        if (!t.isChanged) continue;
        self->Push(kind, kFirstTouchFinger + static_cast<int>(t.identifier % 1000), t.targetX, t.targetY);
    }
    // Called once per browser event, however many fingers changed, and after their touches are
    // queued.
    if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) self->Gesture();
    return EM_TRUE; // no scrolling, no zoom, no synthetic mouse events counting the touch twice
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebTouchFeeder*>(user);
    // A move is not caused by a button, so its button field is not tested; mouseDown tells whether
    // it is a drag. EM_FALSE leaves the event to the page.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        self->mouseDown = true;
        self->Push(TouchEvent::Kind::Down, kMouseFinger, e->targetX, e->targetY);
        self->Gesture();
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (self->mouseDown) self->Push(TouchEvent::Kind::Move, kMouseFinger, e->targetX, e->targetY);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (!self->mouseDown) return EM_FALSE;
        self->mouseDown = false;
        self->Push(TouchEvent::Kind::Up, kMouseFinger, e->targetX, e->targetY);
        self->Gesture();
        break;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        // Released outside the page: the finger is gone.
        if (!self->mouseDown) return EM_FALSE;
        // If the pointer comes back with the button still held, its moves are ignored until the
        // next press.
        self->mouseDown = false;
        self->Push(TouchEvent::Kind::Cancel, kMouseFinger, e->targetX, e->targetY);
        break;
    default: return EM_FALSE;
    }
    return EM_TRUE;
}

// Registers the handlers, or (user null) removes them.
void Listen(const char* canvas, void* user) {
    const auto touch = user ? OnTouch : nullptr;
    const auto mouse = user ? OnMouse : nullptr;
    // EM_TRUE asks for the capture phase, so these handlers run before those of elements inside
    // the canvas.
    emscripten_set_touchstart_callback(canvas, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, user, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, user, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, user, EM_TRUE, mouse);
    emscripten_set_mouseleave_callback(canvas, user, EM_TRUE, mouse);
}
} // namespace

// The browser side keeps this pointer until the destructor runs, so the object must stay at the
// same address.
WebTouchFeeder::WebTouchFeeder(const char* canvas) : canvas_(canvas) { Listen(canvas_, this); }

WebTouchFeeder::~WebTouchFeeder() { Listen(canvas_, nullptr); }

void WebTouchFeeder::Push(TouchEvent::Kind kind, int finger, double cssX, double cssY) {
    double w = 1, h = 1;
    // The size is read for every event, so a resized page maps correctly at once. Point and size
    // are both in CSS pixels, so the device's pixel ratio plays no part: (90, 160) on a 360 x 640
    // canvas gives (270, 1440).
    emscripten_get_element_css_size(canvas_, &w, &h);
    const glm::vec2 p = DesktopTouchFeeder::ToReference({static_cast<float>(cssX), static_cast<float>(cssY)},
                                                        {static_cast<float>(w), static_cast<float>(h)});
    queued_.push_back({kind, finger, p});
}

void WebTouchFeeder::Poll(std::vector<TouchEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    // Emptied after the copy so that each touch is delivered once.
    queued_.clear();
}

} // namespace engine
#endif
