/*
 * Points the game's persistent data path at a randomly named temp directory, then starts the
 * player record there and saves it, so code running while the object lives finds real files on
 * disk. The path and the ability table are set before the player is first used, and destruction
 * deletes the directory.
 */
#pragma once
// A data folder with a started player record holding all five abilities, for the save benchmarks.
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVAbilityLevel.h"
#include "tests/game/save/TableFixtures.h"

struct SaveFolder {
    std::filesystem::path root;
    explicit SaveFolder(int money = 0) {
        engine::Log::SetEchoToStderr(false);
        root = std::filesystem::temp_directory_path() / ("poptown-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root);
        engine::Application::SetPersistentDataPath(root);
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
        auto& player = PlayerData::Instance();
        player.Init();
        player.curMoney = money;
        // Passes 250, 500, 750, 1000 and 1250 for kinds 1 to 5.
        for (int kind = 1; kind <= 5; ++kind) player.GetPlayerAbility(kind).OnChangeCurMoney(kind * 250);
        player.SavePlayerFile();
    }
    ~SaveFolder() {
        // With an error_code, a failed removal is ignored rather than thrown out of a destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};
