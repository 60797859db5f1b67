#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Base of everything that lives in a scene. Its life flag lets Ref<T> read as null once it is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const;
    void SetName(std::string name);
    uint64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return alive_; }
    // The flag a Ref reads: made at the first ask, since most objects are never referred to.
    const std::shared_ptr<bool>& LifeFlag() const {
        if (!life_) life_ = std::make_shared<bool>(alive_);
        return life_;
    }
    void MarkDestroyed() { // frame-model internal
        alive_ = false;
        if (life_) *life_ = false;
    }

    // Queues destruction at the end of the frame (or after `delay` seconds of game time).
    // A GameObject goes with its children; a component alone leaves its object.
    static void Destroy(Object* obj, float delay = 0);
    // Destroys now, callbacks included; for scene unloading and tools, not from inside a pass.
    static void DestroyImmediate(Object* obj);
    // Moves a root object (or the root of the given object) to the persistent scene.
    static void DontDestroyOnLoad(GameObject* obj);

protected:
    std::string name_;

private:
    bool alive_ = true;
    mutable std::shared_ptr<bool> life_;
    uint64_t id_;
};

} // namespace engine
