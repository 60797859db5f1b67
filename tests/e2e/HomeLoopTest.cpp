#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/bots/HomeBot.h"
#include "game/bots/RunnerBot.h"
#include "game/home/BuildingSystem.h"
#include "game/home/SkinSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}
} // namespace

// Both halves through touches only: boot, level 1, the home (arrival, conversion, the first guides
// tapped through, coins collected, the first building and an ability bought), the go button, the
// next levels, until a home visit has ridden a station and one has left through the door. Then
// every save file decodes and holds what was bought.
TEST(HomeLoop, RunnerAndHomeThroughTouchesUntilAStationAndTheDoor) {
    poptown::test::GameHarness h;
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    ASSERT_TRUE(engine::PrefabLoader::BuildScene("Assets/Scenes/Pack/Start", *engine::SceneManager::GetActiveScene()));
    auto touches = std::make_shared<engine::TouchBot>();
    engine::Input::AddFeeder(touches);
    RunnerBot runner(touches, 5);
    runner.goStraightOnFromHome = false;
    HomeBot home(touches, 5);
    std::vector<RunnerBot::LevelReport> won;
    std::vector<HomeBot::VisitReport> visits;
    runner.onLevelWon = [&](const RunnerBot::LevelReport& r) { won.push_back(r); };
    int guidesAfterFirst = -1, levelAfterFirst = -1;
    home.onVisitDone = [&](const HomeBot::VisitReport& r) {
        visits.push_back(r);
        if (visits.size() == 1) {
            guidesAfterFirst = engine::PlayerPrefs::GetInt("guide", 0);
            levelAfterFirst = PlayerSystem::Instance().curLevel.levelID;
        }
    };
    std::map<int, int> limitOfLevel; // level id -> the score limit it ran with
    bool rode = false, door = false;
    int afterGate = -1; // the first level played once the park gate (building 4) is open
    auto gateOpen = [] {
        const BuildingData* gate = BuildingSystem::Instance().GetBuildingData(4);
        return gate && gate->isUnlock();
    };
    while (!(rode && door && afterGate > 0 && limitOfLevel.count(afterGate)) && engine::Time::timeAsDouble() < 3000) {
        runner.Step();
        home.Step();
        h.Frame();
        auto* scenes = SceneMgr::Instance.get();
        if (afterGate < 0 && gateOpen() && scenes && scenes->curSceneIndex() == ESCENEINDEX::HOME)
            afterGate = PlayerSystem::Instance().curLevel.levelID;
        if (auto* level = LevelSystem::Instance.get();
            level && scenes && scenes->curSceneIndex() == ESCENEINDEX::BATTLE && !scenes->isLoading())
            if (level->curState == LevelSystem::ELEVELSTATE::GAMING) // won, the level id already names the next one
                limitOfLevel[PlayerSystem::Instance().curLevel.levelID] = level->levelLimitNum;
        for (const auto& v : visits) rode |= v.stationsUsed > 0, door |= v.exit == "door";
    }
    ASSERT_GE(visits.size(), 2u);
    const auto& first = visits[0];
    EXPECT_GE(first.guidesShown, 2) << "guides 1 and 2 at the first arrival";
    EXPECT_EQ(guidesAfterFirst & 0b110, 0b110);
    EXPECT_GT(first.coinsCollected, 0);
    EXPECT_GE(first.buildingsUnlocked, 1);
    EXPECT_GE(first.abilityLevels, 1);
    EXPECT_EQ(first.exit, "go button");
    EXPECT_EQ(levelAfterFirst, 2);
    EXPECT_TRUE(rode) << "a visit rode a station";
    EXPECT_TRUE(door) << "a visit left through the door";
    // Every exit reported itself once.
    const auto lines = h.host().Analytics();
    EXPECT_EQ(Count(lines, "ud_tycoon_quit|"), static_cast<int>(visits.size()));
    // The park gate raised the runner's limit for the levels after it.
    ASSERT_TRUE(gateOpen());
    ASSERT_GT(afterGate, 1);
    EXPECT_EQ(limitOfLevel.at(afterGate), 5000);
    EXPECT_EQ(limitOfLevel.at(1), 2500);

    // Every save file decodes and holds what the session bought.
    int files = 0;
    for (const auto& e : fs::directory_iterator(FileUtils::filePathRoot())) {
        if (e.path().extension() != ".bin") continue;
        ++files;
        EXPECT_TRUE(FileUtils::GetJsonFileData(e.path().stem().string(), ".bin")) << e.path();
    }
    EXPECT_GE(files, 4);
    const auto player = FileUtils::GetJsonFileData("PlayerInfo", ".bin");
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["CurMoney"], PlayerData::Instance().curMoney);
    EXPECT_EQ((*player)["nMaxLevelID"], PlayerData::Instance().nMaxLevelID);
    const auto ability = FileUtils::GetJsonFileData("Ability", ".bin");
    ASSERT_TRUE(ability);
    int levels = 0;
    for (int kind = 1; kind <= 5; ++kind) {
        const auto& model = PlayerData::Instance().GetPlayerAbility(kind);
        EXPECT_EQ((*ability)[std::to_string(kind)], model.curMoney()) << kind;
        levels += model.level();
    }
    EXPECT_GT(levels, 5) << "abilities were bought";
    for (int id : BuildingSystem::Instance().order()) {
        const auto file = FileUtils::GetJsonFileData("BuildingData_" + std::to_string(id), ".bin");
        const bool open = BuildingSystem::Instance().GetBuildingData(id)->isUnlock();
        if (open) {
            ASSERT_TRUE(file) << id;
        }
        if (file) {
            EXPECT_EQ((*file)["IsUnlock"], open) << id;
        }
    }
    EXPECT_TRUE(FileUtils::GetJsonFileData("SkinInfo", ".bin"));
}
