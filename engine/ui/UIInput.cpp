/*
 * Feeds UIEventSystem from the touch lists that Input reports, following one finger at a time; the
 * followed finger's id lives in the installed callback, so it lasts from one call to the next.
 */
#include "engine/ui/UIInput.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

void UIInput::Attach() {
    Input::SetTouchSink([finger = std::optional<int>()](const std::vector<Touch>& touches) mutable {
        // One finger drives the widgets: the first one down, until it lifts.
        const Touch* t = nullptr;
        // With finger 3 held, only id 3 matches, so finger 5 going down is passed over. Once 3
        // lifts, 5 still does not take over, because with no finger held only a touch in its Began
        // phase matches.
        for (const auto& x : touches)
            if (finger ? x.fingerId == *finger : x.phase == TouchPhase::Began) {
                t = &x;
                break;
            }
        if (!t) {
            if (finger) UIEventSystem::Cancel(); // its touch vanished (reset): nothing may stay pressed
            finger.reset();
            return;
        }
        switch (t->phase) {
        case TouchPhase::Began:
            finger = t->fingerId;
            UIEventSystem::PointerDown(t->position);
            break;
        case TouchPhase::Moved: UIEventSystem::PointerMove(t->position); break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
            UIEventSystem::PointerUp(t->position);
            finger.reset();
            break;
        case TouchPhase::Canceled:
            UIEventSystem::Cancel();
            finger.reset();
            break;
        }
    });
}

} // namespace engine
