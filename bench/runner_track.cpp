// The runner's track: building a level's plates with their gate values, valuing gates alone, and
// playing a built track (moving plates, sliding gates, rival looks) in frames, as a multiple of real time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/runner/track/Door.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/tables/CSVPlateInfo.h"

namespace {
namespace fs = std::filesystem;

// A runner scene stand-in: plate templates in a temporary content folder, the plate table and a level object.
class TrackWorld {
public:
    // The runtime is given this platform's clock, so the destructor has to reset the runtime
    // before the members go.
    engine::HeadlessPlatform platform;
    fs::path root;

    // The order matters: old singletons and assets are cleared first, then the loaders are
    // registered and the runtime gets its clock. The templates are on disk before the content root
    // is set, and the plate table is set from memory, without a file.
    TrackWorld() {
        engine::Log::SetEchoToStderr(false);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        engine::RegisterEngineAssetLoaders();
        engine::Runtime::Reset(&platform.clock());
        root = fs::temp_directory_path() / ("poptown-bench-" + std::to_string(std::random_device{}()));
        Write("Bench/Plate.prefab", R"({"name": "Plate"})");
        // Five gates per plate: the special pair A and B side by side at z 0, the ordinary C and D
        // at z 20, with C naming A as its "bro", and the single ACTOR gate R at z 30.
        Write("Bench/Gates.prefab", R"({"name": "Gates", "children": [
            {"name": "A", "position": [-1.5, 0, 0], "components": [{"type": "Door", "countType": "PLUS", "spcialDoor": true}]},
            {"name": "B", "position": [1.5, 0, 0], "components": [{"type": "Door", "countType": "MULTIPLY", "spcialDoor": true, "doorType": "MOVE"}]},
            {"name": "C", "position": [-1.5, 0, 20], "components": [{"type": "Door", "countType": "PLUS", "bro": "@A"}]},
            {"name": "D", "position": [1.5, 0, 20], "components": [{"type": "Door", "countType": "SUBSTRACT"}]},
            {"name": "R", "position": [0, 0, 30], "components": [{"type": "Door", "countType": "ACTOR"}]}]})");
        Write("Bench/Bg.prefab", R"({"name": "Bg", "children": [{"name": "House"}, {"name": "Tree"}]})");
        engine::Application::SetContentRoots({root});
        GameBoot::Register();
        // The ids 1 and 2 are the ones kLevel lists: a bare plate of length 40 and the gate plate
        // of length 60, both with the same scenery left and right.
        const std::string csv = "h\nh\nh\nnID,strLoadPath,fLength,listLeftPath,listRightPath\n"
                                "1,Bench/Plate.prefab,40,Bench/Bg.prefab,Bench/Bg.prefab\n"
                                "2,Bench/Gates.prefab,60,Bench/Bg.prefab,Bench/Bg.prefab\n";
        CSVPlateInfo::SetAsset(std::vector<uint8_t>(csv.begin(), csv.end()));
        CSVPlateInfo::Release();
        // Only the level's gate settings: a sleeping level object, not a running level.
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        // Put to sleep before the component is added, so that LevelSystem never sits on an active
        // object. That is also why Instance is set by hand below.
        levelObject->SetActive(false);
        LevelSystem* level = levelObject->AddComponent<LevelSystem>();
        LevelSystem::Instance = engine::Ref<LevelSystem>(level);
        level->doorNumNoise = 10;
        level->levelLimitNum = 2500;
        // One list for each number of pairs from 1 to 10, rising evenly to 100 in whole numbers:
        // three pairs give 33, 66, 100. The list for n pairs is at index n - 1.
        for (int pairs = 1; pairs <= 10; ++pairs) {
            LevelSystem::DoorPercentageArr p;
            for (int k = 1; k <= pairs; ++k) p.arr.push_back(100 * k / pairs);
            level->doorPercentageArr.push_back(p);
        }
        ScoreSystem::Instance().defaultScore = 100;
    }
    // Takes the track down while the runtime and the asset database still work: ClearData lets the
    // plates go and the frame after it finishes their removal. Only then are the globals reset,
    // and the folder is deleted last, when it is no longer a content root.
    ~TrackWorld() {
        PlateSystem::Instance().ClearData();
        Frame();
        engine::Runtime::Reset(nullptr);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        engine::Application::SetContentRoots({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Frame() { engine::Runtime::Get().Frame(platform.NextFrame()); }

private:
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right away.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
};

// Moves the track every physics step, as the level object does.
class TrackMover : public engine::Behaviour {
public:
    void FixedUpdate() override { PlateSystem::Instance().UpdatePlatePosition(); }
};

const std::vector<int> kLevel = {1, 2, 2, 2, 2, 2, 1}; // seven plates, five gate pairs

// Each pass replaces the track of the pass before, so the time covers giving up the old track as
// well as building the new one.
void BM_BuildTrack(benchmark::State& state) {
    TrackWorld world;
    for (auto _ : state) {
        PlateSystem::Instance().SetPlateData(kLevel, true);
        world.Frame(); // ordinary gates value themselves; the released track goes
    }
    state.counters["gates"] = static_cast<double>(PlateSystem::Instance().doorList.size());
}
BENCHMARK(BM_BuildTrack)->Unit(benchmark::kMicrosecond);

// Values the same twenty gates again and again, with no plates built. The world is there for the
// runtime in which the gates are created.
void BM_CalculateDoorValue(benchmark::State& state) {
    TrackWorld world;
    std::vector<engine::Ref<Door>> gates;
    for (int i = 0; i < 20; ++i) {
        Door* d = engine::GameObject::Create("Gate")->AddComponent<Door>();
        // Every fourth gate from i = 2 multiplies (2, 6, 10, 14, 18), so five multiply and fifteen
        // add.
        d->countType = i % 4 == 2 ? Door::CountType::MULTIPLY : Door::CountType::PLUS;
        gates.emplace_back(d);
    }
    const std::vector<int> pct = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // The limit 2500, score 100 and noise 10 repeat what TrackWorld sets, and pct equals its list
    // for ten pairs.
    for (auto _ : state) PlateSystem::Instance().CalculateDoorValue(gates, 2500, &pct, 100, 10);
    state.counters["gates"] = 20;
}
BENCHMARK(BM_CalculateDoorValue)->Unit(benchmark::kMicrosecond);

// One minute of play on a built track at run speed; "x_realtime" is game seconds per wall second.
void BM_PlayTrackMinute(benchmark::State& state) {
    TrackWorld world;
    // The level object sleeps and gets no FixedUpdate, so without this mover the track would stand
    // still.
    engine::GameObject::Create("Mover")->AddComponent<TrackMover>();
    PlateSystem::Instance().SetPlateData(kLevel, true);
    PlateSystem::Instance().SetSpeed(15);
    // 3600 frames are counted below as 60 game seconds, which holds for a clock step of 1/60 s.
    // Change the two together.
    constexpr int kFrames = 60 * 60;
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) world.Frame();
    // Ten iterations in 2 timed seconds are 600 game seconds, a counter of 300.
    state.counters["x_realtime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayTrackMinute)->Unit(benchmark::kMillisecond);

} // namespace
