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
    bool IsAlive() const { return *life_; }
    const std::shared_ptr<bool>& LifeFlag() const { return life_; }
    void MarkDestroyed() { *life_ = false; } // frame-model internal

    // Queues destruction at the end of the frame (or after `delay` seconds of game time).
    // A GameObject goes with its children; a component alone leaves its object.
    static void Destroy(Object* obj, float delay = 0);
    // Destroys now, callbacks included; for scene unloading and tools, not from inside a pass.
    static void DestroyImmediate(Object* obj);
    // Moves a root object (or the root of the given object) to the persistent scene.
    static void DontDestroyOnLoad(GameObject* obj);

protected:
    // The next object made takes this one's life flag instead of a new one: a GameObject's
    // Transform, made right after it, lives and dies with it.
    struct LifeForNext {};
    explicit Object(LifeForNext);

    std::shared_ptr<bool> life_;
    std::string name_;

private:
    uint64_t id_;
};

} // namespace engine
