/*
 * Plays a burst of image pieces for as long as the object is enabled. OnEnable creates every piece
 * as a child object with its own starting speed, gravity and drag, and Update then moves, fades
 * and finally destroys them. The piece list is the only state the steps share, and OnDisable
 * empties it, so a burst cut short leaves no objects behind.
 */
#include "game/ui/UICelebration.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Teal, coral, accent orange, butter yellow, rival blue, cream.
const engine::Color kConfetti[] = {{0.18f, 0.77f, 0.71f, 1}, {1, 0.35f, 0.37f, 1}, {1, 0.62f, 0.11f, 1},
                                   {1, 0.82f, 0.4f, 1},      {0.23f, 0.53f, 1, 1},  {1, 0.95f, 0.77f, 1}};
constexpr float kPi = 3.14159265f;
} // namespace

float UICelebration::Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

// Takes a piece whose motion is already set, creates its object and image, and stores references
// to both in the piece before it joins the list.
void UICelebration::Spawn(Piece piece, glm::vec2 size, const std::string& sprite) {
    auto* go = engine::GameObject::Create("Piece", transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = piece.position;
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = piece.color;
    // Pieces fly over the window, so they must not catch clicks meant for its buttons.
    image->raycastTarget = false;
    piece.image = engine::Ref<engine::Image>(image);
    piece.rect = engine::Ref<engine::RectTransform>(rt);
    pieces_.push_back(std::move(piece));
}

void UICelebration::SpawnConfetti(int i, glm::vec2 at, glm::vec2 velocity, float gravity, float drag) {
    const float w = Uniform(18, 34);
    Piece p;
    p.position = at;
    p.velocity = velocity;
    p.gravity = gravity;
    p.drag = drag;
    p.sway = Uniform(2, 6);
    // The colours repeat in order: piece 7 of a six-colour palette takes entry 1, coral.
    p.color = kConfetti[i % static_cast<int>(std::size(kConfetti))];
    Spawn(p, {w, w * Uniform(0.4f, 1.6f)}, "");
}

void UICelebration::OnEnable() {
    // Enabling again replaces the old burst instead of adding to it.
    Clear();
    const engine::Rect area = engine::RectTransform::LayoutRectOf(transform());
    // With 80 pieces and a share of 0.6, the first 48 come from the poppers and 32 drift down. The
    // clamp covers a share outside 0 to 1.
    const int popped = std::clamp(static_cast<int>(std::lround(static_cast<float>(confetti) * popperShare)), 0, confetti);
    for (int i = 0; i < confetti; ++i) {
        if (i < popped) {
            // Alternate sides; each popper sprays from a little outward to well inward (angles from the
            // outward side), so the pieces arch over the title from behind its ends and settle around it.
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            const float a = Uniform(60, 165) * kPi / 180;
            const float speed = Uniform(500, 1200);
            // At speed 1000, 60 degrees gives 500 outward and 866 up, while 165 degrees gives 966
            // inward and 259 up. Multiplying x by side mirrors this for the left popper.
            SpawnConfetti(i, {side * popperOrigin.x, popperOrigin.y}, {side * std::cos(a) * speed, std::sin(a) * speed},
                          700, 3);
        } else {
            // Starts between the top edge and 240 pixels above it, so the pieces enter at
            // different moments.
            SpawnConfetti(i, {Uniform(-area.width / 2, area.width / 2), area.height / 2 + Uniform(0, 240)},
                          {Uniform(-120, 120), Uniform(-420, -80)}, 260, 1.2f);
        }
    }
    for (int i = 0; i < coins; ++i) {
        // Fourteen coins stand about 0.45 radians apart; a jitter of at most 0.2 is less than half
        // of that, so neighbours keep their order around the ring.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(std::max(coins, 1)) + Uniform(-0.2f, 0.2f);
        const float speed = Uniform(700, 1000);
        Piece p;
        p.position = coinOrigin;
        // The extra 500 lifts the whole ring: a coin aimed straight up at 700 leaves at 1200, one
        // aimed straight down at 200 downward. Drag stays 0, so coins neither slow nor sway.
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed + 500};
        p.gravity = 1600;
        p.color = engine::Color::White();
        Spawn(p, glm::vec2(Uniform(64, 88)), coinSprite);
    }
}

void UICelebration::Update() {
    const float dt = engine::Time::unscaledDeltaTime(); // a window may stop game time
    for (auto& p : pieces_) {
        // Age advances in batch mode too, so pieces still expire on time there and pieceCount
        // falls to 0.
        p.age += dt;
        if (engine::Application::isBatchMode) continue; // where a piece flies and how it fades is only seen
        p.velocity.y -= p.gravity * dt;
        // Paper flutters: the air holds it back and it swings from side to side.
        if (p.drag > 0) {
            // The exponential makes the slowing independent of frame rate: a drag of 3 leaves
            // about 5% of the speed after one second, however many frames that took.
            p.velocity *= std::exp(-p.drag * dt);
            p.position.x += std::sin(p.age * p.sway) * 90 * dt;
        }
        p.position += p.velocity * dt;
        if (auto* image = p.image.get()) {
            if (auto* rt = p.rect.get()) rt->anchoredPosition = p.position;
            // Full colour until the last 0.6 s: with a lifetime of 2.8 the fade starts at age 2.2
            // and stands at one half at 2.5.
            const float fade = std::clamp((lifetime - p.age) / 0.6f, 0.0f, 1.0f);
            image->color = {p.color.r, p.color.g, p.color.b, p.color.a * fade};
        }
    }
    // The predicate also destroys the object; remove_if calls it once per piece, so each expired
    // piece is destroyed once.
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
