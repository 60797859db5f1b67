#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// A scene component that registers itself as the global instance of its kind when it wakes.
template <class T>
class MonoSingleton : public Behaviour {
public:
    // A reference to a destroyed component reads as absent, so a successor can take the place.
    static inline Ref<T> Instance;

    void Awake() override {
        RegisterInstance();
        Object::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {} // Instance is not cleared: it reads as absent once destroyed

protected:
    // Steps 1 and 2 of the creation handler; kinds bound to their scene call only this.
    // Returns false when another instance exists (this object is then destroyed).
    bool RegisterInstance() {
        if (!Instance) {
            Instance = Ref<T>(static_cast<T*>(this));
            return true;
        }
        Object::Destroy(gameObject());
        return false;
    }
};

} // namespace engine
