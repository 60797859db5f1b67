// poptown-pack: builds the configuration archive (csv.bytes) from the table sources with the game's
// own archive builder, then checks that every table loads from it without a message.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/assets/BuildBundle.h"
#include "game/assets/IOUtils.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"
#include "game/tables/CsvManager.h"

namespace fs = std::filesystem;

namespace {
// Loads every table from the archive under contentRoot; the number of log lines it wrote.
size_t CheckArchive(const fs::path& contentRoot) {
    engine::Application::SetContentRoots({contentRoot});
    engine::RegisterEngineAssetLoaders();
    engine::LogCapture capture;
    CsvManager::PreloadAssets();
    CSVAbilityLevel::Instance();
    CSVBuildingUnlock::Instance();
    CSVGuideConfig::Instance();
    CSVGuideData::Instance();
    CSVLanguageCommon::Instance();
    CSVLevelConfig::Instance();
    CSVNextLevelDoorConfig::Instance();
    CSVPlateInfo::Instance();
    CSVSkinConfig::Instance();
    CSVUIWindow::Instance();
    return capture.Lines().size();
}
} // namespace

int main(int argc, char** argv) {
    std::string tables, content, work, name = "csv.bytes";
    bool check = false;
    CLI::App cli{"Builds the configuration archive from the table sources (*.csv)."};
    cli.add_option("--tables", tables, "Folder of the table sources")->required()->check(CLI::ExistingDirectory);
    cli.add_option("--content", content, "Content root to write Assets/AssetBundleRoot/<name> into")->required();
    cli.add_option("--work", work, "Work folder (its tables/ and Temp/ are replaced); the sources are never written")->required();
    cli.add_option("--name", name, "Archive name");
    cli.add_flag("--check", check, "Load every table from the built archive and fail on any message");
    CLI11_PARSE(cli, argc, argv);

    try {
        // The builder works beside its source folder: give it a copy in the work folder.
        const fs::path staged = fs::path(work) / "tables";
        fs::create_directories(staged);
        IOUtils::DeleteAllInDirectory(staged.string());
        IOUtils::CopyAllDirectoryToTarget(tables, staged.string(), "*.csv", true, true);
        const fs::path target = fs::path(content) / "Assets" / "AssetBundleRoot";
        BuildBundle::BuildTextBundle(staged.string(), target.string(), name);
        std::printf("poptown-pack: wrote %s\n", (target / name).string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "poptown-pack: %s\n", e.what());
        return 1;
    }
    if (check && name == "csv.bytes") {
        if (const size_t lines = CheckArchive(content)) {
            // No archive, so that the next build packs and checks again.
            std::error_code ec;
            fs::remove(fs::path(content) / "Assets" / "AssetBundleRoot" / name, ec);
            std::fprintf(stderr, "poptown-pack: the tables logged %zu line(s) while loading (see above)\n", lines);
            return 1;
        }
    }
    return 0;
}
