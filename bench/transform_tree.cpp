// World placement on the runner's track: 25 plates of 36 objects (a root, 5 groups of 7) move every
// fixed step; then a few objects on each are read, as the game's sinking parts, pickups and physics
// do. "/reads" is the number of objects read per plate; "/evicted" pushes the transforms out of the
// caches between steps, as the rest of a game frame does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

void Evict(benchmark::State& state) {
    static std::vector<uint8_t> junk(8u << 20);
    state.PauseTiming();
    for (size_t i = 0; i < junk.size(); i += 64) ++junk[i];
    state.ResumeTiming();
}

void BM_MovePlatesAndRead(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    const int reads = static_cast<int>(state.range(0));
    const bool evict = state.range(1) != 0;
    constexpr int kPlates = 25, kGroups = 5, kPerGroup = 7;
    std::vector<Transform*> plates, read;
    for (int p = 0; p < kPlates; ++p) {
        Transform* plate = GameObject::Create("Plate")->transform();
        plate->SetLocalPosition({0, 0, p * 40.0f});
        plates.push_back(plate);
        std::vector<Transform*> leaves;
        for (int g = 0; g < kGroups; ++g) {
            Transform* group = GameObject::Create("Group", plate)->transform();
            group->SetLocalPosition({g - 2.0f, 0, g * 8.0f});
            for (int i = 0; i < kPerGroup; ++i) {
                Transform* leaf = GameObject::Create("Leaf", group)->transform();
                leaf->SetLocalPosition({0.5f * i, 1, 0});
                leaf->SetLocalRotation(glm::angleAxis(0.3f * i, glm::vec3(0, 0, 1)));
                leaves.push_back(leaf);
            }
        }
        for (int r = 0; r < reads; ++r) read.push_back(leaves[static_cast<size_t>(r * 7 % leaves.size())]);
    }
    float sum = 0;
    for (auto _ : state) {
        if (evict) Evict(state);
        for (Transform* plate : plates) {
            glm::vec3 p = plate->localPosition();
            p.z -= 0.3f;
            plate->SetLocalPosition(p);
        }
        for (size_t i = 0; i < read.size(); ++i) sum += i % 2 ? read[i]->position().z : read[i]->localToWorldMatrix()[3].x;
    }
    benchmark::DoNotOptimize(sum);
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_MovePlatesAndRead)->Unit(benchmark::kMicrosecond)->ArgNames({"reads", "evicted"})->Args({0, 0})->Args({3, 0})->Args({12, 0})->Args({3, 1});

} // namespace
