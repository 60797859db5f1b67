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
}

// A win's celebration over a window: confetti in the palette's colours bursts from the top and
// flutters down, and a ring of coins springs from the middle, each fading over its lifetime.
// Its own random stream keeps the game's draws as they are.
class UICelebration : public engine::Behaviour {
public:
    int confetti = 80;
    int coins = 14;
    float lifetime = 2.6f;
    std::string coinSprite = "Assets/PackResources/Texture/UI/coin.png";
    glm::vec2 coinOrigin{0, 300}; // from the object's centre, canvas pixels

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Pieces still flying.
    int pieceCount() const { return static_cast<int>(pieces_.size()); }

    POPTOWN_COMPONENT_DECL(UICelebration, engine::Behaviour, confetti, coins, lifetime, coinSprite, coinOrigin)

private:
    struct Piece {
        engine::Ref<engine::Image> image;
        glm::vec2 position{0}, velocity{0};
        float age = 0, sway = 0, gravity = 0;
        engine::Color color;
    };
    void Spawn(glm::vec2 at, glm::vec2 velocity, glm::vec2 size, engine::Color color, const std::string& sprite,
               float gravity, float sway);
    void Clear();
    float Uniform(float a, float b);

    std::vector<Piece> pieces_;
    std::minstd_rand rng_{20261223};
};
