/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and hands routines, timed
 * calls and frame passes to the Runtime. The callbacks run only for an awakened behaviour on an
 * active object; otherwise SetEnabled changes just the flag. enableCalled_ records which callback
 * ran last, so that the two stay paired.
 */
#include "engine/core/Behaviour.h"

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::MarkEnableCalled(bool on) {
    // The Runtime hears only of real changes, never the same state twice in a row.
    if (enableCalled_ == on) return;
    enableCalled_ = on;
    Runtime::Get().NoteEnabled(this, on);
}

void Behaviour::LeavePass(uint8_t pass) { Runtime::Get().SetPassAwake(this, pass, false); }
void Behaviour::SetPassAwake(FramePass pass, bool awake) { Runtime::Get().SetPassAwake(this, pass, awake); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Comes before the early return, so it is noted even when no callback will run.
    if (on) Runtime::NoteActivityChange();
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !awakened_ || Runtime::Get().constructing()) return;
    if (on) {
        // Marked before OnEnable runs, so that a behaviour disabling itself in there still gets
        // its OnDisable.
        MarkEnableCalled(true);
        if (!started_) Runtime::Get().QueueStart(this);
        OnEnable();
    } else if (enableCalled_) {
        MarkEnableCalled(false);
        // Routines end before OnDisable, and enabled_ is already false, so StartCoroutine refuses
        // new ones from inside it.
        Runtime::Get().StopRoutinesOf(this);
        OnDisable();
    }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Error("StartCoroutine: " + gameObject()->name() + " is inactive or disabled");
        return 0;
    }
    return Runtime::Get().StartRoutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineId id) { Runtime::Get().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(this); }

void Behaviour::Invoke(const std::string& methodName, float seconds) {
    // Checked at the call, so a misspelt name is logged at once and not after the delay.
    // GetTypeInfo is virtual, so methods of the derived type are found.
    if (!GetTypeInfo().FindMethod(methodName)) {
        Log::Error("Invoke: no method " + methodName + " on " + GetTypeInfo().name);
        return;
    }
    Runtime::Get().ScheduleInvoke(this, methodName, seconds);
}
void Behaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& methodName) { Runtime::Get().CancelInvokes(this, &methodName); }
bool Behaviour::IsInvoking(const std::string& methodName) const { return Runtime::Get().IsInvoking(this, methodName); }

const TypeInfo& Behaviour::StaticTypeInfo() {
    // Built on the first call, which also builds the base's info in time, whatever the order of
    // static initialisation.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Behaviour";
        t.base = &Component::StaticTypeInfo();
        t.fields.push_back(FieldInfo{"enabled",
                                     [](Component* o, const nlohmann::json& j, LoadContext&, std::string& err) {
                                         if (!j.is_boolean()) {
                                             err = "expected true or false";
                                             return false;
                                         }
                                         // Sets the flag directly and not through SetEnabled, so
                                         // loading a value runs no callbacks. Anything but a JSON
                                         // boolean, such as 1, is refused above and leaves the
                                         // flag unchanged.
                                         static_cast<Behaviour*>(o)->enabled_ = j.get<bool>();
                                         Runtime::NoteActivityChange();
                                         return true;
                                     },
                                     [](const Component* o) {
                                         return nlohmann::json(
                                             static_cast<const Behaviour*>(o)->enabled_);
                                     }});
        return t;
    }();
    return info;
}
const TypeInfo& Behaviour::GetTypeInfo() const { return StaticTypeInfo(); }

} // namespace engine
