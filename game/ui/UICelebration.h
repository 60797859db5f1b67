#pragma once
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

// A win's celebration in a window: two poppers at the title's ends shoot confetti in the palette's
// colours up and out, more drifts down from above, and a ring of coins springs from behind the
// window's picture; every piece flutters or falls and fades over its lifetime. Placed under the
// window's panel, before its content, so the burst frames the title and figures instead of hiding them.
// Its own random stream keeps the game's draws as they are.
class UICelebration : public engine::Behaviour {
public:
    int confetti = 80;
    int coins = 14;
    float lifetime = 2.8f;
    float popperShare = 0.6f;       // of the confetti, the part the poppers shoot; the rest drifts down
    glm::vec2 popperOrigin{440, 700}; // the right popper from the object's centre (the left one mirrors it), canvas pixels
    std::string coinSprite = "Assets/PackResources/Texture/UI/coin.png";
    glm::vec2 coinOrigin{0, 300}; // from the object's centre, canvas pixels

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Pieces still flying.
    int pieceCount() const { return static_cast<int>(pieces_.size()); }

    POPTOWN_COMPONENT_DECL(UICelebration, engine::Behaviour, confetti, coins, lifetime, popperShare, popperOrigin,
                           coinSprite, coinOrigin)

private:
    struct Piece {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::RectTransform> rect; // the image's placement, moved every frame
        glm::vec2 position{0}, velocity{0};
        float age = 0;
        float gravity = 0; // canvas pixels per second squared
        float drag = 0;    // share of the speed the air takes per second (paper); 0 for coins
        float sway = 0;    // how fast fluttering paper swings from side to side, radians per second
        engine::Color color;
    };
    void Spawn(Piece piece, glm::vec2 size, const std::string& sprite);
    void SpawnConfetti(int i, glm::vec2 at, glm::vec2 velocity, float gravity, float drag);
    void Clear();
    float Uniform(float a, float b);

    std::vector<Piece> pieces_;
    std::minstd_rand rng_{20261223};
};
