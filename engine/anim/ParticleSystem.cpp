/*
 * Emits particles and moves them until they reach their lifetime. Play resets the clock and calls
 * Simulate, which Update then calls with the frame time. Simulate ages and moves the live
 * particles, drops the old ones and, while playing_ is set, emits from bursts and rateOverTime
 * through Emit. Stop without clearing only ends emission, so particles in flight finish first, and
 * Update sleeps once none are left.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

float ParticleSystem::Uniform(float a, float b) {
    if (!seeded_) {
        // Seeded on first use: a nonzero seed repeats the same sequence, 0 derives one from the
        // instance id.
        rng_.seed(seed ? seed : static_cast<uint32_t>(GetInstanceID() * 2654435761u + 1));
        seeded_ = true;
    }
    return a + (b - a) * static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::OnEnable() {
    RenderedBehaviour::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderedBehaviour::OnDisable();
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    playing_ = true;
    SetPassAwake(kUpdatePass, true);
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Simulate walks bursts with the single index nextBurst_, so they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    Simulate(0); // bursts at time 0 appear at once
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    SetPassAwake(kUpdatePass, true);
    if (Application::isBatchMode) return; // particles are only drawn; the system's own clock runs on
    Transform* t = transform();
    const glm::vec3 origin = t->position();
    const glm::vec3 up = t->up(), right = t->right(), fwd = t->forward();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // A burst grows the list once, not by doubling from one particle.
    if (const int room = maxParticles - static_cast<int>(particles_.size()); count > 0 && room > 0) {
        const size_t need = particles_.size() + static_cast<size_t>(std::min(count, room));
        // Doubling at least keeps a steady trickle from reallocating on each call: at capacity
        // 100, a need of 101 reserves 200.
        if (need > particles_.capacity()) particles_.reserve(std::max(need, 2 * particles_.capacity()));
    }
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float around = Uniform(0, glm::two_pi<float>());
        const float tilt = Uniform(0, cone);
        // side both offsets the start and tilts the direction, so a particle leans towards the
        // side it starts on; a tilt of 0 flies straight along up.
        const glm::vec3 side = std::cos(around) * right + std::sin(around) * fwd;
        const glm::vec3 dir = std::cos(tilt) * up + std::sin(tilt) * side;
        Particle p;
        p.position = origin + side * Uniform(0, shapeRadius);
        p.velocity = dir * startSpeed;
        // The floor keeps the division by lifetime in Simulate from meeting 0.
        p.lifetime = std::max(startLifetime, 0.01f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

namespace {
// A particle count from content: a float that may be huge, infinite or NaN, taken as 0 to `most`.
int CountOf(float v, int most) {
    // Written as !(v > 0) so that NaN ends here too; casting NaN or a value beyond int is
    // undefined.
    if (!(v > 0)) return 0;
    return v >= static_cast<float>(most) ? most : static_cast<int>(v);
}
} // namespace

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Fades evenly with age: at half its lifetime, a particle with startColor.a of 0.8 has
        // alpha 0.4.
        p.color.a = startColor.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    const float from = time_;
    time_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].x <= time_) Emit(CountOf(bursts[nextBurst_++].y, maxParticles));
    if (rateOverTime > 0) {
        // Fractions carry over: rate 10 and steps of 0.25 give 2.5, so 2 are emitted and 0.5
        // stays, then 3. Time past duration is not counted.
        rateCarry_ += rateOverTime * (std::min(time_, duration) - std::min(from, duration));
        const int n = CountOf(rateCarry_, maxParticles);
        // At the cap the backlog is dropped; an infinite carry would otherwise stay infinite.
        rateCarry_ = n == maxParticles ? 0 : rateCarry_ - static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= duration) {
        if (looping) {
            time_ = std::fmod(time_, std::max(duration, 0.001f));
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].x < time_) ++nextBurst_;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    // Stopped with no particle left: nothing moves until Play or Emit.
    if (!playing_ && particles_.empty()) return SetPassAwake(kUpdatePass, false);
    Simulate(Time::deltaTime());
}

POPTOWN_REFLECT(ParticleSystem)

} // namespace engine
