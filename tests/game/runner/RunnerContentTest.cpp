/*
 * Checks that runner content loads without warnings or errors and that the tables point at content
 * that exists. Set-up registers the game and preloads the tables before each test. One test walks
 * prefab folders on disk and sends each path through a load, run and release cycle; the other
 * starts from the plate and skin rows and follows the paths they hold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/runner/character/CharacterModel.h"
#include "game/player/MainCharacterModel.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CsvManager.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;

class RunnerContent : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    void SetUp() override {
        // The roots are static and outlive a test, so they are set again here before anything
        // loads.
        engine::Application::SetContentRoots({});
        GameBoot::Register();
        CsvManager::PreloadAssets();
    }
    // Instantiates and releases; the loader's complaints show as log lines.
    void Check(const std::string& address) {
        SCOPED_TRACE(address);
        // Drops earlier lines so that a complaint counts against this address alone.
        game.log().Clear();
        engine::GameObject* go = engine::AssetDatabase::Instantiate(address);
        // A failed assert leaves only this helper, so the caller's loop still tries the remaining
        // templates.
        ASSERT_TRUE(go);
        game.Frame(2);
        for (const auto& line : game.log().Lines()) {
            // A fresh save folder: the home's objects report each missing save file once.
            if (line.level != engine::LogLevel::Info && line.text.rfind("no json file in:", 0) != 0) {
                ADD_FAILURE() << line.text;
            }
        }
        if (go->IsAlive()) engine::AssetDatabase::ReleaseInstance(go);
        game.Frame();
    }
};

TEST_F(RunnerContent, EveryRunnerTemplateLoadsCleanly) {
    const fs::path root = fs::path(POPTOWN_SOURCE_CONTENT_DIR);
    int count = 0;
    for (const char* folder : {"Assets/PackResources/Prefab", "Assets/PackResources/Effect"})
        for (auto& e : fs::recursive_directory_iterator(root / folder)) {
            // Forward slashes on every platform, which the folder filter below relies on.
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (e.path().extension() != ".prefab" || rel.find("/Prefab/UI/") != std::string::npos) continue;
            Check(rel);
            ++count;
        }
    // Guards against a walk that finds too little: 60 templates fail, 61 pass.
    EXPECT_GT(count, 60);
}

TEST_F(RunnerContent, TablesNameTemplatesThatExist) {
    auto exists = [](const std::string& a) { return !engine::Application::FindContent(a).empty(); };
    for (const auto& row : CSVPlateInfo::Instance().Items()) {
        EXPECT_TRUE(exists(row.strLoadPath)) << row.strLoadPath;
        // An empty list would let the loops below pass without checking a path.
        EXPECT_FALSE(row.listLeftPath.empty());
        EXPECT_FALSE(row.listRightPath.empty());
        for (auto& p : row.listLeftPath) EXPECT_TRUE(exists(p)) << p;
        for (auto& p : row.listRightPath) EXPECT_TRUE(exists(p)) << p;
    }
    for (const auto& row : CSVSkinConfig::Instance().Items()) {
        engine::GameObject* go = engine::AssetDatabase::Instantiate(row.strLoadPath);
        ASSERT_TRUE(go) << row.strLoadPath;
        EXPECT_TRUE(go->GetComponent<CharacterModel>());
        auto* anchors = go->GetComponent<MainCharacterModel>();
        // Must stop the test on null, since the next line dereferences it.
        ASSERT_TRUE(anchors);
        EXPECT_TRUE(anchors->bucketRoot && anchors->effectRoot && anchors->skin);
        engine::AssetDatabase::ReleaseInstance(go);
    }
}

} // namespace
