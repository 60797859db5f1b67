// A scene change's teardown: every root of the old scene destroyed in order, with its children,
// callbacks and components. Built from the game's own templates (sleeping, so no game code runs)
// and from plain behaviours that are awake and enabled (so OnDisable / OnDestroy run).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Reflect.h"
#include "ContentWorld.h"

namespace {

class Keeper : public engine::Behaviour {
public:
    int farewells = 0;
    void OnDisable() override { ++farewells; }
    void OnDestroy() override { ++farewells; }
    POPTOWN_COMPONENT(Keeper, engine::Behaviour)
};

class World : public ContentWorld {
public:
    World() {
        engine::SceneManager::SetBuilder([](const std::string&, engine::Scene&) { return true; });
        Frame();
    }
    ~World() { engine::SceneManager::SetBuilder(nullptr); }
    void Frame() { engine::Runtime::Get().Frame(platform.NextFrame()); }
    // Requests a scene change and runs the frame that tears the old scene down.
    void ChangeScene() {
        engine::SceneManager::LoadSceneAsync("bench");
        Frame(); // the request frame
        Frame(); // teardown
        Frame(); // the (empty) new scene
    }
};

// `roots` copies of each template as sleeping roots of the scene.
void BM_SceneTeardownTemplates(benchmark::State& state) {
    World world;
    const std::vector<std::string> addresses = {
        "Assets/ParkourScenes/Assets/Prefabs/Money.prefab",
        "Assets/PackResources/Prefab/Plate/Plate_Gate_AddMul.prefab",
        "Assets/PackResources/Prefab/jinbidui/jinbidui3.prefab",
        "Assets/PackResources/Prefab/Home/Building_1.prefab",
    };
    std::vector<const engine::Prefab*> prefabs;
    for (auto& a : addresses)
        if (auto* p = engine::AssetDatabase::Load<engine::Prefab>(a)) prefabs.push_back(p);
    if (prefabs.size() != addresses.size()) return state.SkipWithError("no such template");
    const auto roots = static_cast<int>(state.range(0));
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
        for (int i = 0; i < roots; ++i) {
            engine::GameObject* go =
                engine::PrefabLoader::Instantiate(*prefabs[static_cast<size_t>(i) % prefabs.size()], shelf->transform());
            go->SetActive(false);
            go->transform()->SetParent(nullptr);
        }
        objects = engine::Runtime::Get().objects().size();
        state.ResumeTiming();
        world.ChangeScene();
    }
    state.counters["objects"] = static_cast<double>(objects);
    for (auto& a : addresses) engine::AssetDatabase::Release<engine::Prefab>(a);
}
BENCHMARK(BM_SceneTeardownTemplates)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);

// `roots` awake roots of 12 objects each, every object with two behaviours.
void BM_SceneTeardownAwake(benchmark::State& state) {
    World world;
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < roots; ++i) {
            engine::GameObject* root = engine::GameObject::Create("root");
            root->AddComponent<Keeper>();
            for (int j = 0; j < 11; ++j) {
                engine::GameObject* kid = engine::GameObject::Create("kid", root->transform());
                kid->AddComponent<Keeper>();
                kid->AddComponent<Keeper>();
            }
        }
        world.Frame(); // their Starts
        state.ResumeTiming();
        world.ChangeScene();
    }
    state.counters["objects"] = 12.0 * roots;
}
BENCHMARK(BM_SceneTeardownAwake)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);

} // namespace
