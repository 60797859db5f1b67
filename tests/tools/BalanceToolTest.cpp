/*
 * Runs the balance tool as a separate process on fixture content and checks the files and warnings
 * it leaves behind. RunTool builds a shell command, expects exit status zero and returns the
 * captured log; the tests then read the CSVs, charts and page from the output folder. Each test
 * works in its own temporary folder, removed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;
const std::string kFixture = std::string(POPTOWN_FIXTURES_DIR) + "/balance-content";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool on the fixture content; its terminal output.
std::string RunTool(const fs::path& out, const std::string& extra = "", int jobs = 4) {
    // The log sits beside the output folder, as a.log next to a, because the shell opens it before
    // the tool starts, when that folder need not exist yet.
    const fs::path log = out.string() + ".log";
    const std::string cmd = std::string("'") + POPTOWN_BALANCE_TOOL + "' --content '" + kFixture + "' --levels 3 --seeds 2 --jobs " + std::to_string(jobs) + " --out '" +
                            out.string() + "' " + extra + " >'" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << Read(log);
    return Read(log);
}

class BalanceTool : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("poptown-balance-test-" + std::to_string(std::random_device{}()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};
} // namespace

// One run on the fixture: the planted faults as warnings with their rows, the CSVs and the charts.
TEST_F(BalanceTool, FixtureRunReportsPlantedFaultsAndWritesCsvsAndCharts) {
    const std::string out = RunTool(dir / "a");
    for (const char* warning : {
             "warning: tables/CSVLevelConfig.csv row 2: gate row 4: the better gate shows the no-op label x1",
             "warning: tables/CSVBuildingUnlock.csv row 13 (Sky Castle): the best player does not reach it within 3 levels",
             "warning: tables/CSVPlateInfo.csv: row 18: strLoadPath: missing asset Assets/PackResources/Prefab/Plate/Plate_Missing.prefab",
         })
        EXPECT_NE(out.find(warning), std::string::npos) << warning << "\n" << out;
    EXPECT_NE(out.find("median [min-max] over seeds"), std::string::npos);
    for (const char* policy : {"best", "careless", "idle"})
        for (int seed : {1, 2}) {
            const std::string csv = Read(dir / "a" / (std::string(policy) + "-seed" + std::to_string(seed) + ".csv"));
            // Searching backwards from position 0 can only match at the start, so this demands the
            // exact header as the first line.
            EXPECT_EQ(csv.rfind("kind,policy,seed,index,level_id,level_limit,plates,gates,gates_taken,noop_rows,noop_gates,"
                                "score_before,multiplier,score_after,popcorn_home,coins_collected,spent,spent_on,balance,"
                                "buildings,ability_levels,skin,deaths,game_s,wall_s\n",
                                0),
                      0u)
                << policy;
            // The header plus two rows for each of the 3 levels makes 7 newlines, so the last row
            // must end in one too.
            EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 2) << "a row per level and per home visit";
        }
    // file_size throws for a missing chart, which fails the test as well as a file of 1000 bytes
    // or fewer does.
    for (const char* chart : {"balance", "popcorn", "unlocks", "score-vs-limit", "deaths"})
        for (const char* ext : {".png", ".svg"}) EXPECT_GT(fs::file_size(dir / "a" / (std::string(chart) + ext)), 1000u) << chart << ext;
    EXPECT_NE(Read(dir / "a" / "index.html").find("balance.png"), std::string::npos);
}

// Besides the output folder, the runs differ only in --jobs, 4 against 1, so a result that
// depended on how the work is spread would show up as a byte difference.
TEST_F(BalanceTool, SameSeedsGiveIdenticalCsvs) {
    RunTool(dir / "a", "--policies careless");
    RunTool(dir / "b", "--policies careless", 1);
    for (int seed : {1, 2}) {
        const std::string name = "careless-seed" + std::to_string(seed) + ".csv";
        EXPECT_EQ(Read(dir / "a" / name), Read(dir / "b" / name)) << name;
    }
}
