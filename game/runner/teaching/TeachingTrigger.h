#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}
class Control;

// A teaching volume: the track crawls while the character is inside, until the taught move is seen
// or the character leaves. The hint (`TeachingCube`, a screen overlay) plays its enter clip when the
// character arrives and its exit clip when the crawl ends.
class TeachingTrigger : public engine::Behaviour {
public:
    static constexpr float crawlSpeed = 1;
    engine::Ref<engine::GameObject> TeachingCube;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    POPTOWN_COMPONENT_DECL(TeachingTrigger, engine::Behaviour, TeachingCube)

protected:
    // Whether the character inside shows the move being taught.
    virtual bool Taught(engine::Collider&, Control&) { return false; }
    void PlayCube(const char* clip);

private:
    void Release(engine::Collider& other);
};
