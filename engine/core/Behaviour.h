#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with an enabled flag and the frame callbacks.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults take the behaviour out of their pass: only overriding ones are visited again.
    virtual void FixedUpdate() { LeavePass(kFixedUpdatePass); }
    virtual void Update() { LeavePass(kUpdatePass); }
    virtual void LateUpdate() { LeavePass(kLateUpdatePass); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The same for the trigger callbacks: physics asks only the behaviours that still have one.
    enum : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };
    virtual void OnTriggerEnter(Collider&) { triggers_ &= ~kTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { triggers_ &= ~kTriggerStay; }
    virtual void OnTriggerExit(Collider&) { triggers_ &= ~kTriggerExit; }
    bool HasTriggerCallback(uint8_t callback) const { return (triggers_ & callback) != 0; }

    // Runs the routine now up to its first wait; it belongs to this behaviour and stops with it.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls the reflected method `methodName` after `seconds` of game time.
    void Invoke(const std::string& methodName, float seconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;

    // The frame passes, for SetPassAwake.
    enum FramePass : uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };
    // Takes the behaviour out of a frame pass while its callback there has nothing to do, or puts it
    // back in its old place: called in this same pass if the pass has yet to reach it. Unlike
    // disabling, no OnDisable or OnEnable runs, routines go on and enabled() stays as it is.
    void SetPassAwake(FramePass pass, bool awake);

    bool started() const { return started_; }
    bool awakened() const { return awakened_; }

    const TypeInfo& GetTypeInfo() const override;
    static const TypeInfo& StaticTypeInfo();
    using ReflectedType_ = Behaviour;

private:
    friend class Runtime;
    friend class GameObject;
    void MarkEnableCalled(bool on);
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not
    bool startedRoutine_ = false; // it owns or owned a routine
    size_t slot_ = SIZE_MAX;    // index in the runtime's behaviour list
    void LeavePass(uint8_t pass);
    uint8_t triggers_ = kTriggerEnter | kTriggerStay | kTriggerExit;
};

} // namespace engine
