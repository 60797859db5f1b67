// Building objects from the game's own templates and destroying them again, under a sleeping parent
// so that no game code runs: what the loader and the object store cost for a coin, a gate plate, a
// bucket pile and a building.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "ContentWorld.h"

namespace {

void BM_InstantiateAndDestroy(benchmark::State& state, const char* address) {
    ContentWorld world;
    const engine::Prefab* prefab = engine::AssetDatabase::Load<engine::Prefab>(address);
    if (!prefab) return state.SkipWithError("no such template");
    size_t objects = 0;
    for (auto _ : state) {
        engine::GameObject* go = engine::PrefabLoader::Instantiate(*prefab, world.shelf->transform());
        objects = engine::Runtime::Get().objects().size() - 1;
        engine::Object::DestroyImmediate(go);
    }
    state.counters["objects"] = static_cast<double>(objects);
    engine::AssetDatabase::Release<engine::Prefab>(address);
}
// The game's way: an instance with its record (the asset lookup, the template's hold), given back and
// gone at the end of a frame, as a coin of the home is.
void BM_InstanceReleasedInAFrame(benchmark::State& state, const char* address) {
    ContentWorld world;
    if (!engine::AssetDatabase::Load<engine::Prefab>(address)) return state.SkipWithError("no such template");
    for (auto _ : state) {
        engine::GameObject* go = engine::AssetDatabase::Instantiate(address, world.shelf->transform());
        engine::AssetDatabase::ReleaseInstance(go);
        engine::Runtime::Get().Frame(1.0 / 60);
    }
    engine::AssetDatabase::Release<engine::Prefab>(address);
}
BENCHMARK_CAPTURE(BM_InstanceReleasedInAFrame, coin, "Assets/ParkourScenes/Assets/Prefabs/Money.prefab")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstanceReleasedInAFrame, gate_plate, "Assets/PackResources/Prefab/Plate/Plate_Gate_AddMul.prefab")
    ->Unit(benchmark::kMicrosecond);

// The templates the home scene is made of, one instance each as a visit builds them, given back with
// the scene and the unused-asset unload after it: what a scene change costs the loader, the file
// lookups after the unload included (no game code runs under the sleeping parent).
void BM_HomeTemplatesOverAnUnload(benchmark::State& state) {
    ContentWorld world;
    std::vector<std::string> addresses;
    if (const auto* scene = engine::AssetDatabase::Load<engine::Prefab>("Assets/Scenes/Pack/Home.scene")) {
        for (const auto& o : scene->root.value("objects", nlohmann::json::array()))
            if (o.contains("prefab") && o["prefab"].is_string()) addresses.push_back(o["prefab"].get<std::string>());
        engine::AssetDatabase::Release<engine::Prefab>("Assets/Scenes/Pack/Home.scene");
    }
    if (addresses.empty()) return state.SkipWithError("no home scene");
    std::vector<engine::GameObject*> built;
    size_t objects = 0;
    for (auto _ : state) {
        for (const auto& a : addresses)
            built.push_back(engine::AssetDatabase::Instantiate(a, world.shelf->transform()));
        objects = engine::Runtime::Get().objects().size() - 1;
        for (auto* go : built) engine::AssetDatabase::ReleaseInstance(go);
        built.clear();
        engine::Runtime::Get().Frame(1.0 / 60);
        engine::AssetDatabase::UnloadUnusedAssets();
    }
    state.counters["templates"] = static_cast<double>(addresses.size());
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_HomeTemplatesOverAnUnload)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_InstantiateAndDestroy, coin, "Assets/ParkourScenes/Assets/Prefabs/Money.prefab")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateAndDestroy, gate_plate, "Assets/PackResources/Prefab/Plate/Plate_Gate_AddMul.prefab")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateAndDestroy, bucket_pile, "Assets/PackResources/Prefab/jinbidui/jinbidui3.prefab")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateAndDestroy, building, "Assets/PackResources/Prefab/Home/Building_1.prefab")
    ->Unit(benchmark::kMicrosecond);

} // namespace
