/*
 * Runs the content checks in a fixed order on a fresh game state and puts the process back
 * afterwards. Run clears the previous results, sets up a CheckState, finds the tables folder and
 * calls the checks, which report through Add into one shared list. The order matters:
 * WalkJsonAssets collects the runner levels that CheckGatePairs reads, and text keys gather
 * through UseKey along the way.
 */
#include "ContentChecker.h"

#include <cmath>

#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/bots/RunnerBot.h"
#include "game/tables/DeviceLanguage.h"

// The checks themselves are in ContentCheckerTables.cpp, ContentCheckerTexts.cpp,
// ContentCheckerAssets.cpp and ContentCheckerGates.cpp: in one file they were the slowest compile
// of the build.

namespace fs = std::filesystem;

namespace {
// The game's whole state for one check: fresh globals, a runtime on a still clock, our roots.
class CheckState {
public:
    explicit CheckState(const fs::path& contentDir) {
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        // Kept for the destructor, since the roots are global to the process and the caller goes
        // on using them.
        savedRoots_ = engine::Application::contentRoots();
        if (!contentDir.empty()) {
            auto roots = savedRoots_;
            roots.insert(roots.begin(), contentDir);
            engine::Application::SetContentRoots(roots);
        }
        engine::Runtime::Reset(&platform_.clock());
        engine::RegisterEngineAssetLoaders();
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
    ~CheckState() {
        // The runtime lets go of the clock first: it belongs to platform_, which is destroyed
        // right after this body.
        engine::Runtime::Reset(nullptr);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        DeviceLanguage::Force(std::nullopt);
        engine::Application::SetContentRoots(savedRoots_);
    }
    // A copy would reset the globals a second time when it is destroyed.
    CheckState(const CheckState&) = delete;
    CheckState& operator=(const CheckState&) = delete;

private:
    engine::HeadlessPlatform platform_;
    std::vector<fs::path> savedRoots_;
};
} // namespace

ContentChecker::ContentChecker(fs::path contentDir) : contentDir_(std::move(contentDir)) {}

bool ContentChecker::IsNoOpLabel(const std::string& label, bool rival) {
    constexpr int score = 1000;
    double out = 0;
    // Tries the label on a score of 1000: a result of 1000.4 counts as unchanged, 1001 does not. A
    // label that Predict cannot read is not a no-op.
    return RunnerBot::Predict(label, score, rival, out) && std::abs(out - score) < 0.5;
}

void ContentChecker::Add(std::string file, std::string where, std::string what) {
    problems_.push_back({std::move(file), std::move(where), std::move(what)});
}

// emplace leaves an existing entry alone, so a key used in several places keeps its first user.
void ContentChecker::UseKey(const std::string& key, const std::string& usedBy) { keys_.emplace(key, usedBy); }

bool ContentChecker::Exists(const std::string& address) const { return engine::AssetDatabase::Exists(address); }

void ContentChecker::CheckAddress(const std::string& address, const std::string& file, const std::string& where) {
    if (address.empty()) Add(file, where, "empty asset address");
    else if (!Exists(address)) Add(file, where, "missing asset " + address);
}

std::vector<ContentChecker::Problem> ContentChecker::Run() {
    problems_.clear();
    keys_.clear();
    runnerLevels_.clear();
    CheckState state(contentDir_);
    // The tables: the content folder's own sources, else the first content root holding them.
    tablesDir_.clear();
    for (const auto& root : engine::Application::contentRoots())
        if (fs::is_directory(root / "tables")) {
            tablesDir_ = root / "tables";
            break;
        }
    if (tablesDir_.empty()) {
        // Without tables the other checks have nothing to work from, so this is the only problem
        // returned.
        Add("tables", "folder", "no tables folder in the content");
        return problems_;
    }
    LoadTables();
    CheckTables();
    CheckGuides();
    CheckDoorPlaces();
    WalkJsonAssets();
    CheckGatePairs();
    CheckTexts();
    return problems_;
}
