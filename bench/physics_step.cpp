// Physics steps: a runner track (500 trigger volumes on 25 moving plates), the home's still pads,
// each with one body. The "/evicted" variants push the colliders out of the caches between steps,
// as the rest of a game frame does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Gives a trigger volume a receiver, so a step's cost includes delivering callbacks. Enter, stay
// and exit all add to the same count.
class CountingTrigger : public Behaviour {
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

// Writes over more memory than the caches hold, outside the timing.
void Evict(benchmark::State& state) {
    // 8 MiB, static so that it is allocated once and later calls only pay for the writes.
    static std::vector<uint8_t> junk(8u << 20);
    state.PauseTiming();
    // A stride of 64 bytes touches each cache line of that common size once, 131,072 writes per
    // pass.
    for (size_t i = 0; i < junk.size(); i += 64) ++junk[i];
    state.ResumeTiming();
}

void BM_PhysicsStep500TriggersMovingPlates(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    constexpr int kPlates = 25, kPerPlate = 20;
    constexpr float kPlateLength = 40;
    std::vector<Transform*> plates;
    for (int p = 0; p < kPlates; ++p) {
        GameObject* plate = GameObject::Create("Plate");
        plate->SetTag("Plane");
        // Plates are as long as their spacing, so they lie end to end, with centres from z 0 to
        // 960.
        plate->transform()->SetPosition({0, 0, p * kPlateLength});
        auto* ground = plate->AddComponent<BoxCollider>();
        ground->SetSize({10, 1, kPlateLength});
        // Half the height below the plate's origin, which puts the walking surface at y 0.
        ground->SetCenter({0, -0.5f, 0});
        for (int i = 0; i < kPerPlate; ++i) {
            GameObject* gate = GameObject::Create("Gate", plate->transform());
            // Gates cycle through x -3, 0 and 3 and stand 2 apart from z -19 to 19, inside their
            // plate's 40 units. As children of the plate they move with it.
            gate->transform()->SetLocalPosition({(i % 3 - 1) * 3.0f, 1, -kPlateLength / 2 + 1 + i * 2.0f});
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->SetSize({2.5f, 3, 0.5f});
            gate->AddComponent<CountingTrigger>();
        }
        plates.push_back(plate->transform());
    }
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({0, 0.5f, 0});
    player->AddComponent<SphereCollider>();
    auto* rb = player->AddComponent<Rigidbody>();
    PhysicsWorld& world = PhysicsWorld::Current();

    const float dt = 0.02f, speed = 15;
    for (auto _ : state) {
        for (Transform* t : plates) {
            glm::vec3 p = t->localPosition();
            p.z -= speed * dt;
            // Each step moves a plate by 0.3. One that passes z -80 jumps ahead by the whole
            // track, 25 * 40 = 1000, so -80.1 becomes 919.9. Because the jump equals the track
            // length, the plates stay 40 apart and the track never runs out, however many
            // iterations run.
            if (p.z < -kPlateLength * 2) p.z += kPlates * kPlateLength;
            t->SetLocalPosition(p);
        }
        rb->AddForce({0, -30, 0});
        // Evicts after the plates have moved and right before the step, so the step itself meets
        // cold data. Moving the plates is part of the measured time in both variants.
        if (state.range(0)) Evict(state);
        world.Step(dt);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    // The clock is a local, so the runtime must drop its pointer before this function returns. The
    // collider count is read first, while the world still holds the track.
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_PhysicsStep500TriggersMovingPlates)->Unit(benchmark::kMicrosecond)->ArgName("evicted")->Arg(0);
// The count is fixed because eviction is untimed: a count chosen from measured time alone could
// make the real run far longer.
BENCHMARK(BM_PhysicsStep500TriggersMovingPlates)->Unit(benchmark::kMicrosecond)->ArgName("evicted")->Arg(1)->Iterations(2000);

// The home: a ground, 75 still pads over it (a few under the body, which rests on the ground).
void BM_PhysicsStepHomeStillPads(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    GameObject* floor = GameObject::Create("Floor");
    auto* ground = floor->AddComponent<BoxCollider>();
    ground->SetSize({60, 1, 60});
    ground->SetCenter({0, -0.5f, 0});
    for (int i = 0; i < 75; ++i) {
        GameObject* pad = GameObject::Create("Pad");
        // Nine pads to a row, 6 apart, from x -24 to 24. The 75 pads fill eight rows and put three
        // in a ninth. Pad 40 lands at the origin and covers -1.5 to 1.5 both ways, so the body at
        // 0.5, 0.5 stands over it.
        pad->transform()->SetPosition({(i % 9 - 4) * 6.0f, 0.25f, (i / 9 - 4) * 6.0f});
        auto* box = pad->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->SetSize({3, 0.5f, 3});
        pad->AddComponent<CountingTrigger>();
    }
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({0.5f, 0.5f, 0.5f});
    player->AddComponent<SphereCollider>();
    auto* rb = player->AddComponent<Rigidbody>();
    PhysicsWorld& world = PhysicsWorld::Current();
    for (auto _ : state) {
        rb->AddForce({0, -300, 0});
        if (state.range(0)) Evict(state);
        world.Step(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    // Read after the last step and before the reset, so it shows the overlaps of the settled
    // scene.
    state.counters["overlaps"] = static_cast<double>(world.overlapCount());
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_PhysicsStepHomeStillPads)->Unit(benchmark::kMicrosecond)->ArgName("evicted")->Arg(0);
BENCHMARK(BM_PhysicsStepHomeStillPads)->Unit(benchmark::kMicrosecond)->ArgName("evicted")->Arg(1)->Iterations(2000);

// The runner's ground probe over the same track: radius 1, 1 unit down.
void BM_GroundProbe500Triggers(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    for (int p = 0; p < 25; ++p) {
        GameObject* plate = GameObject::Create("Plate");
        plate->SetTag("Plane");
        plate->transform()->SetPosition({0, 0, p * 40.0f});
        auto* ground = plate->AddComponent<BoxCollider>();
        ground->SetSize({10, 1, 40});
        ground->SetCenter({0, -0.5f, 0});
        for (int i = 0; i < 20; ++i) {
            GameObject* gate = GameObject::Create("Gate", plate->transform());
            // The same gate layout as in the moving-plates benchmark, but without receivers, since
            // this benchmark never steps the world.
            gate->transform()->SetLocalPosition({(i % 3 - 1) * 3.0f, 1, -19 + i * 2.0f});
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->SetSize({2.5f, 3, 0.5f});
        }
    }
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<SphereCollider>();
    player->AddComponent<Rigidbody>();
    PhysicsWorld& world = PhysicsWorld::Current();
    RaycastHit hit;
    // The sphere's lowest point starts at y 0.6, so it meets the ground at y 0 after 0.6 of the 1
    // unit allowed. The first plate's gate at x 0, z 1 already reaches into the sphere at the
    // start, so the query has triggers close by as well as ground.
    for (auto _ : state) benchmark::DoNotOptimize(world.SphereCast({0, 1.6f, 0}, 1, {0, -1, 0}, 1, hit));
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_GroundProbe500Triggers)->Unit(benchmark::kMicrosecond);

} // namespace
