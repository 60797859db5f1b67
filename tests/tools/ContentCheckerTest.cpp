/*
 * Runs the content checker in process and compares its problems as text lines. The
 * default-constructed checker must report nothing, while the fixture folder must give exactly the
 * planted faults; the label rule is also tested alone, as a static call without content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentChecker.h"

namespace {
const std::string kFixture = std::string(POPTOWN_FIXTURES_DIR) + "/balance-content";

std::vector<std::string> Lines(const std::vector<ContentChecker::Problem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(p.Line());
    return out;
}

// The start must match at position 0 and the part anywhere in the same line, so two different
// lines cannot satisfy one case between them.
bool HasLine(const std::vector<std::string>& lines, const std::string& start, const std::string& part) {
    for (const auto& l : lines)
        if (l.rfind(start, 0) == 0 && l.find(part) != std::string::npos) return true;
    return false;
}
} // namespace

TEST(ContentChecker, ShippedContentHasNoProblem) {
    const auto lines = Lines(ContentChecker().Run());
    for (const auto& l : lines) ADD_FAILURE() << l;
}

// Each fault planted in the fixture folder is one line naming its file and row or object.
TEST(ContentChecker, FixtureFaultsAreReportedWithTheirRow) {
    const auto lines = Lines(ContentChecker(kFixture).Run());
    struct Case {
        const char* start;
        const char* part;
    } cases[] = {
        {"tables/CSVPlateInfo.csv: row 18: strLoadPath: ", "missing asset Assets/PackResources/Prefab/Plate/Plate_Missing.prefab"},
        {"tables/CSVNextLevelDoorConfig.csv: row 2: ", "nextPosition is not x|y|z: -6|0"},
        {"Assets/Scenes/Pack/Battle.scene: Level: LevelSystem.doorPercentageArr: ",
         "no percentage list of 6 entries for the 6 gate pairs of tables/CSVLevelConfig.csv row 3"},
        {"tables/CSVLevelConfig.csv: row 2: special gate 4 (pair 2, plate row 17)", "shows a no-op label: x1 at level limit 2500"},
        {"tables/CSVLanguageCommon.csv: key Teach_Jump: ", "no Japanese text"},
    };
    for (const auto& c : cases) EXPECT_TRUE(HasLine(lines, c.start, c.part)) << c.start << c.part;
    // The five starts differ, so five matches are five separate lines, and an equal count leaves
    // no room for an unexpected one.
    EXPECT_EQ(lines.size(), std::size(cases)) << "only the planted faults";
}

TEST(ContentChecker, NoOpLabels) {
    struct Case {
        const char* label;
        bool rival;
        bool noOp;
    } cases[] = {{"x1", false, true},    {"\xC3\xB7" "1", false, true}, {"+0g", false, true}, {"-0g", false, true},
                 {"100%", false, true},  {"-0%", false, true},          {"0g", true, true},   {"x2", false, false},
                 {"140%", false, false}, {"+1g", false, false},         {"-9%", false, false}, {"+0.25kg", false, false}};
    for (const auto& c : cases) EXPECT_EQ(ContentChecker::IsNoOpLabel(c.label, c.rival), c.noOp) << c.label;
}
