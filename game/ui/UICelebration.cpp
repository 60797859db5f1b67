#include "game/ui/UICelebration.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Teal, coral, accent orange, butter yellow, rival blue, cream.
const engine::Color kConfetti[] = {{0.18f, 0.77f, 0.71f, 1}, {1, 0.35f, 0.37f, 1}, {1, 0.62f, 0.11f, 1},
                                   {1, 0.82f, 0.4f, 1},      {0.23f, 0.53f, 1, 1},  {1, 0.95f, 0.77f, 1}};
} // namespace

float UICelebration::Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

void UICelebration::Spawn(glm::vec2 at, glm::vec2 velocity, glm::vec2 size, engine::Color color,
                          const std::string& sprite, float gravity, float sway) {
    auto* go = engine::GameObject::Create("Piece", transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = at;
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    pieces_.push_back({engine::Ref<engine::Image>(image), at, velocity, 0, sway, gravity, color});
}

void UICelebration::OnEnable() {
    Clear();
    const float width = engine::RectTransform::LayoutRectOf(transform()).width;
    const float top = engine::RectTransform::LayoutRectOf(transform()).height / 2;
    for (int i = 0; i < confetti; ++i) {
        const float w = Uniform(18, 34);
        Spawn({Uniform(-width / 2, width / 2), top + Uniform(0, 240)}, {Uniform(-120, 120), Uniform(-420, -80)},
              {w, w * Uniform(0.4f, 1.6f)}, kConfetti[i % std::size(kConfetti)], "", 260, Uniform(2, 6));
    }
    for (int i = 0; i < coins; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(coins, 1)) + Uniform(-0.2f, 0.2f);
        const float speed = Uniform(700, 1000);
        Spawn(coinOrigin, {std::cos(a) * speed, std::sin(a) * speed + 500}, glm::vec2(Uniform(64, 88)),
              engine::Color::White(), coinSprite, 1600, 0);
    }
}

void UICelebration::Update() {
    const float dt = engine::Time::unscaledDeltaTime(); // a window may stop game time
    for (auto& p : pieces_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // Paper flutters: the air holds it back and it swings from side to side.
        if (p.sway > 0) {
            p.velocity *= std::exp(-1.2f * dt);
            p.position.x += std::sin(p.age * p.sway) * 90 * dt;
        }
        p.position += p.velocity * dt;
        if (auto* image = p.image.get()) {
            if (auto* rt = image->GetComponent<engine::RectTransform>()) rt->anchoredPosition = p.position;
            const float fade = std::clamp((lifetime - p.age) / 0.6f, 0.0f, 1.0f);
            image->color = {p.color.r, p.color.g, p.color.b, p.color.a * fade};
        }
    }
    auto done = std::remove_if(pieces_.begin(), pieces_.end(), [this](const Piece& p) {
        if (p.age < lifetime) return false;
        if (auto* image = p.image.get()) engine::Object::Destroy(image->gameObject());
        return true;
    });
    pieces_.erase(done, pieces_.end());
}

void UICelebration::Clear() {
    for (auto& p : pieces_)
        if (auto* image = p.image.get()) engine::Object::Destroy(image->gameObject());
    pieces_.clear();
}

void UICelebration::OnDisable() { Clear(); }

POPTOWN_REFLECT(UICelebration)
