// The finish tower's ruler: one pass deciding which of its 16 labels stay clear of the top bar, with
// the camera moved a little before each pass (as in every frame of a run). "run": the tower far ahead
// on the track, every label low on the screen; "show": the camera climbing with the platform, the
// upper labels at the bar. "batch": the tower's late update in a run that draws no frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "BootedGame.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/character/Control.h"
#include "game/runner/finish/BeattlEndPerform.h"

namespace {
namespace fs = std::filesystem;

enum Case { kRun, kShow, kBatch };

void BM_RulerPass(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(0));
    engine::Log::SetEchoToStderr(false);
    const fs::path data = fs::temp_directory_path() / ("poptown-bench-ruler-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    engine::HeadlessPlatform platform;
    BootGame(platform, data, 5);
    auto frame = [&] { engine::Runtime::Get().Frame(platform.NextFrame()); };
    while (!LevelSystem::Instance && engine::Time::timeAsDouble() < 10) frame();
    LevelSystem* level = LevelSystem::Instance.get();
    auto* control = level ? level->controller.get() : nullptr;
    if (!control) {
        state.SkipWithError("no level");
        return;
    }
    level->InGaming();
    PlayerSystem::Instance().canControl = true;
    ScoreSystem::Instance().DoPlus(2550 - ScoreSystem::Instance().curScore());
    engine::GameObject* go = engine::AssetDatabase::Instantiate("Assets/PackResources/Prefab/Finish/FinishTower.prefab", nullptr);
    // At the character, the next physics step starts the show; far ahead, the run goes on.
    go->transform()->SetPosition(control->transform()->position() + glm::vec3(0, 0, which == kRun ? 40.0f : 0.0f));
    auto* tower = go->GetComponent<BeattlEndPerform>();
    for (int i = 0; i < (which == kRun ? 2 : 270); ++i) frame();
    engine::Camera* cam = tower->cam.get();
    if (!cam || tower->isEnd != (which != kRun)) {
        state.SkipWithError("the tower is not where the case needs it");
        return;
    }
    engine::Application::isBatchMode = which == kBatch;
    engine::Transform* ct = cam->transform();
    const glm::vec3 at = ct->localPosition();
    int i = 0;
    for (auto _ : state) {
        ct->SetLocalPosition(at + glm::vec3(0, (++i & 1) ? 0.001f : 0.0f, 0));
        if (which == kBatch) tower->LateUpdate();
        else tower->KeepMarksOffTopBar();
    }
    engine::Application::isBatchMode = false;
    engine::Runtime::Reset(nullptr);
    engine::Singletons::ResetAllForTests();
    engine::AssetDatabase::ResetForTests();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_RulerPass)->ArgName("run0_show1_batch2")->Arg(kRun)->Arg(kShow)->Arg(kBatch)->Unit(benchmark::kNanosecond);

} // namespace
