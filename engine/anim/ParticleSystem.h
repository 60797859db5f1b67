#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/RenderedBehaviour.h"

namespace engine {

// Short effect bursts: particles emitted at set times (and at a rate), flying from the object's
// position in a cone around its up axis, under gravity, fading over their lifetime. Simulated in
// world space; the renderer draws `particles()` as camera-facing quads of `texture`.
// Its own random stream keeps effects from shifting the game's draws.
class ParticleSystem : public RenderedBehaviour<ParticleSystem> {
public:
    struct Particle {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.3f;
    Color startColor;
    float gravityModifier = 1;
    int maxParticles = 200;
    float rateOverTime = 0;
    std::vector<glm::vec2> bursts; // (time, count)
    float coneAngle = 25;          // degrees around the object's up axis
    float shapeRadius = 0.1f;
    std::string texture;
    uint32_t seed = 0; // 0: from the instance id

    void Play();
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsShowing() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    POPTOWN_COMPONENT_DECL(ParticleSystem, Behaviour, duration, looping, playOnAwake, startLifetime, startSpeed, startSize,
                      startColor, gravityModifier, maxParticles, rateOverTime, bursts, coneAngle, shapeRadius, texture,
                      seed, Play, Clear)

private:
    void Simulate(float dt);
    float Uniform(float a, float b);

    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    bool seeded_ = false;
    bool playing_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
};

} // namespace engine
