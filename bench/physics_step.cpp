// One physics step of a runner track: 500 trigger volumes on 25 moving plates and one body.
#include <benchmark/benchmark.h>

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

class CountingTrigger : public Behaviour {
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

void BM_PhysicsStep500TriggersMovingPlates(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    constexpr int kPlates = 25, kPerPlate = 20;
    constexpr float kPlateLength = 40;
    std::vector<Transform*> plates;
    for (int p = 0; p < kPlates; ++p) {
        GameObject* plate = GameObject::Create("Plate");
        plate->SetTag("Plane");
        plate->transform()->SetPosition({0, 0, p * kPlateLength});
        auto* ground = plate->AddComponent<BoxCollider>();
        ground->size = {10, 1, kPlateLength};
        ground->center = {0, -0.5f, 0};
        for (int i = 0; i < kPerPlate; ++i) {
            GameObject* gate = GameObject::Create("Gate", plate->transform());
            gate->transform()->SetLocalPosition({(i % 3 - 1) * 3.0f, 1, -kPlateLength / 2 + 1 + i * 2.0f});
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {2.5f, 3, 0.5f};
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
            if (p.z < -kPlateLength * 2) p.z += kPlates * kPlateLength;
            t->SetLocalPosition(p);
        }
        rb->AddForce({0, -30, 0});
        world.Step(dt);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_PhysicsStep500TriggersMovingPlates)->Unit(benchmark::kMicrosecond);

} // namespace
