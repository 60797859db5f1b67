/*
 * Gives each object its id and life flag, and hands destruction and scene moves to the Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Not atomic, so objects must be created on one thread. The first id is 1.
uint64_t g_nextId = 0;
}

Object::Object() : id_(++g_nextId) {}
Object::~Object() { MarkDestroyed(); }

const std::string& Object::name() const { return name_; }
void Object::SetName(std::string name) { name_ = std::move(name); }

void Object::Destroy(Object* obj, float delay) { Runtime::Get().QueueDestroy(obj, delay); }
void Object::DestroyImmediate(Object* obj) { Runtime::Get().DestroyNow(obj); }

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    GameObject* root = obj->transform()->root()->gameObject();
    root->MoveToScene(Runtime::Get().persistentScene());
}

} // namespace engine
