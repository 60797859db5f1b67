#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
uint64_t g_nextId = 0;
const std::shared_ptr<bool>* g_lifeForNext = nullptr;

std::shared_ptr<bool> NewLife() {
    if (const std::shared_ptr<bool>* shared = g_lifeForNext) {
        g_lifeForNext = nullptr;
        return *shared;
    }
    return std::make_shared<bool>(true);
}
} // namespace

Object::Object() : life_(NewLife()), id_(++g_nextId) {}
Object::Object(LifeForNext) : Object() { g_lifeForNext = &life_; }
Object::~Object() { *life_ = false; }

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
