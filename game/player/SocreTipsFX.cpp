#include "game/player/SocreTipsFX.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/assets/ResourceMgr.h"

namespace {
std::vector<SocreTipsFX*>& LiveTips() {
    static std::vector<SocreTipsFX*> tips;
    return tips;
}
int64_t nextOrder = 0;
} // namespace

void SocreTipsFX::Beside(engine::SpriteRenderer& counter, int side, float gap) {
    counter_ = engine::Ref<engine::SpriteRenderer>(&counter);
    side_ = side < 0 ? -1 : 1;
    gap_ = gap;
    placed_ = true;
    LayOutStack();
}

void SocreTipsFX::OnEnable() {
    age_ = 0;
    order_ = ++nextOrder;
    LiveTips().push_back(this);
    StartCoroutine(ReleaseLater());
}

void SocreTipsFX::OnDisable() {
    auto& tips = LiveTips();
    tips.erase(std::remove(tips.begin(), tips.end(), this), tips.end());
}

engine::Routine SocreTipsFX::ReleaseLater() {
    co_await engine::WaitForSeconds{time};
    ReleaseSelf();
}

void SocreTipsFX::Update() {
    age_ += engine::Time::deltaTime();
    if (engine::Application::isBatchMode) return; // where a tip floats and how it fades is only seen
    LayOutStack();
    // The last third fades out.
    const float left = time > 0 ? 1 - age_ / time : 0;
    const float alpha = std::clamp(left * 3, 0.0f, 1.0f);
    if (auto* bg = textBG.get()) bg->color.a = alpha;
    if (auto* text = textMesh.get()) text->color.a = alpha;
}

void SocreTipsFX::LayOutStack() {
    engine::SpriteRenderer* counter = counter_.get();
    if (!counter || !transform()->parent() || engine::Application::isBatchMode) return;
    // A side that would run off the screen (the character near an edge) gives way to the other.
    if (const engine::Camera* cam = engine::Camera::main())
        for (SocreTipsFX* t : LiveTips()) {
            if (!t->placed_ || t->counter_.get() != counter) continue;
            const float width = t->textBG ? t->textBG->size.x : 1;
            auto fits = [&](float side) {
                const float outer = side * (counter->size.x / 2 + t->gap_ + width);
                const float x = cam->WorldToScreenPoint(counter->transform()->TransformPoint({outer, 0, 0})).x;
                return x >= screenMargin && x <= engine::Camera::kScreenWidth - screenMargin;
            };
            if (!fits(static_cast<float>(t->side_)) && fits(static_cast<float>(-t->side_))) t->side_ = -t->side_;
        }
    std::vector<SocreTipsFX*> stack;
    for (SocreTipsFX* t : LiveTips())
        if (t->placed_ && t->side_ == side_ && t->counter_.get() == counter && t->transform()->parent()) stack.push_back(t);
    std::sort(stack.begin(), stack.end(), [](auto* a, auto* b) { return a->order_ > b->order_; });
    // Heights are measured in the counter's space, from a little below its middle.
    float below = -1e9f;
    for (SocreTipsFX* t : stack) {
        const float width = t->textBG ? t->textBG->size.x : 1;
        const float x = static_cast<float>(t->side_) * (counter->size.x / 2 + t->gap_ + width / 2);
        // Eased: quick off the mark, slowing as it goes.
        const float k = t->time > 0 ? std::clamp(t->age_ / t->time, 0.0f, 1.0f) : 1;
        const float y = std::max(-0.1f + t->rise * (1 - (1 - k) * (1 - k)), below + t->spacing);
        const glm::vec3 world = counter->transform()->TransformPoint({x, y, 0});
        t->transform()->SetLocalPosition(t->transform()->parent()->InverseTransformPoint(world));
        below = y;
    }
}

// Released once: by its timer, or when it goes with its parent.
void SocreTipsFX::ReleaseSelf() {
    if (engine::AssetDatabase::IsInstance(gameObject())) ResourceMgr::Instance().ReleaseInstanceObject(gameObject());
}

void SocreTipsFX::OnDestroy() {
    OnDisable();
    ReleaseSelf();
}

POPTOWN_REFLECT(SocreTipsFX)
