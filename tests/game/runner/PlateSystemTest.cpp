/*
 * Checks how the track is assembled from plates and how its special gates get their numbers.
 * CalculateDoorValue takes the gates in pairs: each pair has a target, a percentage of the level
 * limit, and its two gates lead the expected score there by way of the midpoint. The first group
 * of tests calls it directly on gates made in code. The second writes small prefabs and a plate
 * table to a temporary folder, so that SetPlateData runs the whole path of loading, placing,
 * collecting and valuing. PlateSystem is a singleton, so its plates, gates and number ranges carry
 * over from call to call within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/ui/TextMesh.h"
#include "game/boot/GameBoot.h"
#include "game/runner/track/Door.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/RunnerFixtures.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVPlateInfo.h"
#include "support/GameHarness.h"

using CT = Door::CountType;

namespace {

class GateValueTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;

    // Makes special gates ten units apart, in the order given, so that track order and list order
    // agree. They are kept as Refs because the scene owns them.
    std::vector<engine::Ref<Door>> Gates(std::vector<CT> types) {
        std::vector<engine::Ref<Door>> out;
        float z = 0;
        for (CT t : types) out.emplace_back(MakeDoor(t, true, z += 10));
        return out;
    }
    static std::vector<float> Nums(const std::vector<engine::Ref<Door>>& g) {
        std::vector<float> v;
        for (auto& d : g) v.push_back(d->doorNum);
        return v;
    }
    static std::vector<float> Expected(const std::vector<engine::Ref<Door>>& g) {
        std::vector<float> v;
        for (auto& d : g) v.push_back(d->doorExceptValue);
        return v;
    }
};

struct PairCase {
    const char* name;
    std::vector<CT> types;
    std::vector<int> percentage;
    float defaultScore;
    std::vector<float> nums;     // after each gate's own normalising
    std::vector<float> expected; // doorExceptValue
};

// With a limit of 2500, 20 percent gives a target of 500. From 100 the midpoint is 300, so two
// adding gates become +200 and +200. The next pair goes from 500 to 1500 through 1000: times 2,
// then +500. In the rival case the midpoint would ask for 450, but the rival is held at the score
// of 100 and the second gate makes up the remaining 800. A pair that divides first or subtracts
// second sets no expected score, so the pair after it starts from 100 again.
TEST_F(GateValueTest, PairsLeadTheExpectedScoreToTheirTargets) {
    const std::vector<PairCase> cases = {
        {"add-add then multiply-add", {CT::PLUS, CT::PLUS, CT::MULTIPLY, CT::PLUS}, {20, 60}, 100,
         {200, 200, 2, 500}, {300, 500, 1000, 1500}},
        {"rival capped at the score", {CT::ACTOR, CT::PLUS}, {40}, 100, {100, 800}, {200, 1000}},
        {"add-multiply", {CT::PLUS, CT::MULTIPLY}, {40}, 100, {450, 2}, {550, 1000}},
        {"second gate subtracts", {CT::PLUS, CT::SUBSTRACT, CT::PLUS, CT::PLUS}, {20, 20}, 100,
         {200, 0, 200, 200}, {0, 0, 300, 500}},
        {"first gate divides", {CT::DIVIDE, CT::PLUS, CT::PLUS, CT::PLUS}, {20, 20}, 100,
         {1, 0, 200, 200}, {0, 0, 300, 500}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto gates = Gates(c.types);
        // The last argument is the noise in percent; 0 makes the results exact.
        PlateSystem::Instance().CalculateDoorValue(gates, 2500, &c.percentage, c.defaultScore, 0);
        EXPECT_EQ(Nums(gates), c.nums);
        EXPECT_EQ(Expected(gates), c.expected);
    }
}

// From 100 to 500 the midpoint is 300, so the first gate is 300 / 100 = 3 and the second 500 /
// 300, about 1.67. Without usePercent the second would be rounded to a whole 2.
TEST_F(GateValueTest, MultiplyMultiplyMeetsAtTheMidpoint) {
    auto gates = Gates({CT::MULTIPLY, CT::MULTIPLY});
    for (auto& g : gates) g->usePercent = true; // keeps the fraction visible
    const std::vector<int> pct = {20};
    PlateSystem::Instance().CalculateDoorValue(gates, 2500, &pct, 100, 0);
    EXPECT_FLOAT_EQ(gates[0]->doorNum, 3);
    EXPECT_FLOAT_EQ(gates[1]->doorNum, 5.0f / 3);
    EXPECT_FLOAT_EQ(gates[0]->doorExceptValue, 300);
    EXPECT_NEAR(gates[1]->doorExceptValue, 500, 1);
}

// Noise of 10 lets each value move by up to a tenth either way: 200 becomes 180 to 220. The
// expected score follows the values actually drawn and is cut to a whole number, and the next pair
// aims for the midpoint between that and 1500. If it came to exactly 500, the third gate would be
// centred on 500.
TEST_F(GateValueTest, NoiseSpreadsBothValuesAndTheNextPairStartsWhereThisOneEnded) {
    const std::vector<int> pct = {20, 60};
    for (int run = 0; run < 50; ++run) {
        auto gates = Gates({CT::PLUS, CT::PLUS, CT::PLUS, CT::PLUS});
        PlateSystem::Instance().CalculateDoorValue(gates, 2500, &pct, 100, 10);
        const float a0 = gates[0]->doorNum, b0 = gates[1]->doorNum;
        EXPECT_GE(a0, 180);
        EXPECT_LE(a0, 220);
        EXPECT_GE(b0, 180); // from the unspread first value
        EXPECT_LE(b0, 220);
        EXPECT_FLOAT_EQ(gates[0]->doorExceptValue, 100 + a0);
        const float d = std::trunc(100 + a0 + b0);
        EXPECT_FLOAT_EQ(gates[1]->doorExceptValue, d);
        const float a1 = (d + 1500) * 0.5f - d;
        EXPECT_GE(gates[2]->doorNum, a1 * 0.9f - 1e-3f);
        EXPECT_LE(gates[2]->doorNum, a1 * 1.1f + 1e-3f);
    }
}

// A rival capped at the expected score stays beatable whatever the spread draws.
TEST_F(GateValueTest, TheSpreadNeverMakesACappedRivalHeavierThanTheScore) {
    // Forty percent sets the target at 1000, so the rival would be 450 without the cap. This makes
    // sure that the cap of 100 is at work in each run.
    const std::vector<int> pct = {40};
    float lightest = 1e9f;
    for (int run = 0; run < 50; ++run) {
        auto gates = Gates({CT::ACTOR, CT::PLUS});
        PlateSystem::Instance().CalculateDoorValue(gates, 2500, &pct, 100, 10);
        EXPECT_LE(gates[0]->doorNum, 100);
        // Spreading 100 by 10 percent could reach 110. Only the part from 90 to 100 is allowed, so
        // the cap has to hold after the spread as well.
        EXPECT_GE(gates[0]->doorNum, 90);
        lightest = std::min(lightest, gates[0]->doorNum);
    }
    EXPECT_LT(lightest, 100); // the spread still draws below the cap
}

// A second gate that divides ends the work on this pair early. The noise of 50 would show clearly
// in the first gate, so an exact 200 means that no spread was applied.
TEST_F(GateValueTest, ASkippedSecondGateLeavesTheFirstUnspread) {
    auto gates = Gates({CT::PLUS, CT::DIVIDE});
    const std::vector<int> pct = {20};
    PlateSystem::Instance().CalculateDoorValue(gates, 2500, &pct, 100, 50);
    EXPECT_EQ(gates[0]->doorNum, 200);
    EXPECT_EQ(gates[1]->doorNum, 1); // 0, shown as a divide by 1
    // The two bytes are the division sign in UTF-8. The literal is split because a hex escape
    // takes in all hex digits that follow, so the 1 would otherwise become part of it.
    EXPECT_EQ(gates[1]->label(), "\xC3\xB7" "1");
}

TEST_F(GateValueTest, OddGateCountOrMissingPercentagesValueNothing) {
    auto odd = Gates({CT::PLUS, CT::PLUS, CT::PLUS});
    // The 7 is a marker that no calculation here would produce, so finding it afterwards shows
    // that the gates were not touched.
    for (auto& g : odd) g->doorNum = 7;
    const std::vector<int> pct = {20};
    PlateSystem::Instance().CalculateDoorValue(odd, 2500, &pct, 100, 0);
    EXPECT_EQ(Nums(odd), (std::vector<float>{7, 7, 7}));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Info, "符号数量不是偶数"));

    auto pair = Gates({CT::PLUS, CT::PLUS});
    for (auto& g : pair) g->doorNum = 7;
    // The percentages come as a pointer because a track may have none for its number of pairs.
    // Null is reported as an error and leaves the gates as they are.
    PlateSystem::Instance().CalculateDoorValue(pair, 2500, nullptr, 100, 0);
    EXPECT_EQ(Nums(pair), (std::vector<float>{7, 7}));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no door percentage for pair count:1"));
}

// The ordinary gate is dropped although it has the lowest z. Among the rest, C at 0 changes places
// with A at the front, which puts A behind B although both stand at 1.
TEST_F(GateValueTest, CollectKeepsSpecialGatesInTheExchangePassOrder) {
    Door* a = MakeDoor(CT::PLUS, true, 1, "A");
    Door* b = MakeDoor(CT::PLUS, true, 1, "B");
    Door* ordinary = MakeDoor(CT::PLUS, false, -5, "O");
    Door* c = MakeDoor(CT::PLUS, true, 0, "C");
    std::vector<std::string> names;
    for (Door* d : PlateSystem::Instance().CollectDoorInfo({a, b, ordinary, c})) names.push_back(d->gameObject()->name());
    // Ascending z; the pass is not stable, so equal gates may trade places through a third.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
}

// The limit is multiplied by the percentage in 32 bits and then divided by 100, cutting toward
// zero: 2500 * 33 / 100 = 825, and -50 / 100 = 0. Switching to a wider type or dividing first
// would change the two large results.
TEST_F(GateValueTest, TargetsAreFormedInWrappingIntegers) {
    EXPECT_EQ(PlateSystem::PairTarget(2500, 33), 825);
    EXPECT_EQ(PlateSystem::PairTarget(-1, 50), 0);
    EXPECT_EQ(PlateSystem::PairTarget(100000, 50000), 7050327);   // 5e9 wraps to 705032704
    EXPECT_EQ(PlateSystem::PairTarget(50000, 50000), -17949672);  // 2.5e9 wraps negative
}

// Each call widens the ranges left by earlier ones and does not start over. The third track aims
// for 2500 and raises the highest addition to 1200; the fourth aims for 250, with a midpoint of
// 175, and lowers the smallest to 75. The other end stays put each time.
TEST_F(GateValueTest, RangesAccumulateOverTracks) {
    PlateSystem& ps = PlateSystem::Instance();
    const std::vector<int> pct = {20};
    auto first = Gates({CT::PLUS, CT::PLUS}); // 200, 200
    ps.CalculateDoorValue(first, 2500, &pct, 100, 0);
    EXPECT_EQ(ps.maxDoorPlusNum, 200);
    EXPECT_EQ(ps.minDoorPlusNum, 200);
    EXPECT_EQ(ps.minDoorMulNum, 1); // held at 1 once any gate is valued
    EXPECT_EQ(ps.maxDoorMulNum, 0);

    auto second = Gates({CT::MULTIPLY, CT::PLUS}); // 3, 200 from 100 to 500
    ps.CalculateDoorValue(second, 2500, &pct, 100, 0);
    EXPECT_EQ(ps.maxDoorMulNum, 3);
    EXPECT_EQ(ps.minDoorMulNum, 1);
    const std::vector<int> wide = {100};
    auto third = Gates({CT::PLUS, CT::PLUS}); // 1200, 1200
    ps.CalculateDoorValue(third, 2500, &wide, 100, 0);
    EXPECT_EQ(ps.maxDoorPlusNum, 1200);
    EXPECT_EQ(ps.minDoorPlusNum, 200);
    const std::vector<int> low = {10};
    auto fourth = Gates({CT::PLUS, CT::PLUS}); // 75, 75
    ps.CalculateDoorValue(fourth, 2500, &low, 100, 0);
    EXPECT_EQ(ps.maxDoorPlusNum, 1200);
    EXPECT_EQ(ps.minDoorPlusNum, 75);
}

// Plates built from small templates in a temporary content folder.
class PlateBuildTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    LevelSystem* level = nullptr;

    void SetUp() override {
        // An ASSERT in Build returns only from Build, so the call is wrapped to make the failure
        // stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(Build());
    }
    void Build() {
        const auto root = game.dataDir() / "content";
        // Mul comes first in the file but stands at z 8, behind Add at z 2, so a correct gate
        // order can only come from the positions. AddBeside lacks the special flag, stays out of
        // the pairs and points to Add as its neighbour.
        Write(root / "Test/Plate/Gates.prefab", R"({"name": "Gates", "children": [
            {"name": "Mul", "position": [1, 0, 8], "components": [{"type": "Door", "countType": "MULTIPLY", "spcialDoor": true, "doorType": "MOVE", "speed": 2}]},
            {"name": "Add", "position": [-1, 0, 2], "components": [{"type": "Door", "countType": "PLUS", "spcialDoor": true, "textMesh": "@Add/Label"}],
             "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]},
            {"name": "AddBeside", "position": [1, 0, 2],
             "components": [{"type": "Door", "countType": "PLUS", "bro": "@Add"}]}]})");
        Write(root / "Test/Plate/Empty.prefab", R"({"name": "Empty"})");
        Write(root / "Test/Bg/Left.prefab", R"({"name": "Left", "position": [-10, 0, 0]})");
        Write(root / "Test/Bg/Right.prefab", R"({"name": "Right", "position": [10, 0, 0]})");
        // The temporary folder goes first and the existing roots are added after it, so the
        // shipped content remains within reach.
        std::vector<std::filesystem::path> roots = {root};
        for (auto& r : engine::Application::contentRoots()) roots.push_back(r);
        engine::Application::SetContentRoots(roots);
        GameBoot::Register();
        // Plate 3 has a row but its prefab is never written, and id 9 used further down has no row
        // at all. That gives two different ways for a plate to be absent.
        FeedTable<CSVPlateInfo>("nID,strLoadPath,fLength,listLeftPath,listRightPath",
                                "1,Test/Plate/Empty.prefab,10,Test/Bg/Left.prefab,Test/Bg/Right.prefab\n"
                                "2,Test/Plate/Gates.prefab,20,Test/Bg/Left.prefab,\n"
                                "3,Test/Plate/Missing.prefab,30,,\n");
        // Only the level's gate settings are needed: a sleeping level object, not a running level.
        engine::GameObject* go = engine::GameObject::Create("Level");
        go->SetActive(false);
        LevelSystem* sleeping = go->AddComponent<LevelSystem>();
        sleeping->levelLimitNum = 2500;
        sleeping->doorNumNoise = 0;
        // The lists hold percentages for two pairs, one pair and three pairs. A track with two
        // gate plates has four special gates, so it is valued with 20 and 60.
        sleeping->doorPercentageArr = {{{20, 60}}, {{20}}, {{10, 20, 30}}};
        // The level is inactive, so the test puts it in Instance itself. This has to happen before
        // SetPlateData, since the gates are valued with this level's limit, noise and percentages.
        LevelSystem::Instance = engine::Ref<LevelSystem>(sleeping);
        level = LevelSystem::Instance.get();
        ASSERT_TRUE(level);
        ScoreSystem::Instance().defaultScore = 100;
    }
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static std::vector<float> Zs() {
        std::vector<float> z;
        for (auto& p : PlateSystem::Instance().inGamePlateModelList) z.push_back(p.ins->transform()->localPosition().z);
        return z;
    }
};

// Plates are placed by their centres, half of each length on either side of a joint. Lengths of
// 10, 20, 20 and 10 give 0, 5 + 10 = 15, 15 + 20 = 35 and 35 + 15 = 50.
TEST_F(PlateBuildTest, PlatesJoinEndToEndAndTheirGatesAreValuedInTrackOrder) {
    PlateSystem& ps = PlateSystem::Instance();
    ps.SetPlateData({1, 2, 2, 1}, true);
    EXPECT_EQ(Zs(), (std::vector<float>{0, 15, 35, 50}));
    ASSERT_EQ(ps.doorList.size(), 4u);
    const std::vector<std::string> names = {"Add", "Mul", "Add", "Mul"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ps.doorList[i]->gameObject()->name(), names[i]);
    // Pair 1: 100 to 500 by add then multiply; pair 2: to 1500.
    EXPECT_EQ(ps.doorList[0]->doorNum, 200);
    EXPECT_EQ(ps.doorList[0]->textMesh->text, "+200g");
    EXPECT_EQ(ps.doorList[1]->doorNum, 2); // 500 / 300 = 1.67, made whole
    // The expected score is the pair's target of 500, not 300 * 2 = 600: rounding changes the
    // number on the gate but not the score passed on to the next pair.
    EXPECT_EQ(ps.doorList[1]->doorExceptValue, 500);
    EXPECT_EQ(ps.doorList[2]->doorExceptValue, 1000);
    EXPECT_EQ(ps.doorList[1]->type, Door::Type::MOVE);
    EXPECT_EQ(ps.doorList[1]->speed, 2);
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 0u);

    auto& gatePlate = ps.inGamePlateModelList[1];
    // Backgrounds hang under their plate and keep the offset from their prefab, so moving the
    // plate carries them along.
    EXPECT_EQ(gatePlate.leftBg->transform()->parent(), gatePlate.ins->transform());
    EXPECT_EQ(gatePlate.leftBg->transform()->localPosition(), glm::vec3(-10, 0, 0));
    EXPECT_FALSE(gatePlate.rightBg); // the row has no right background
    EXPECT_TRUE(ps.inGamePlateModelList[0].rightBg);

    game.Frame(); // ordinary gates value themselves on their first update
    Door* beside = gatePlate.ins->transform()->Find("AddBeside")->gameObject()->GetComponent<Door>();
    EXPECT_FLOAT_EQ(beside->doorNum, 160);
}

TEST_F(PlateBuildTest, ARebuildReleasesThePreviousTrack) {
    PlateSystem& ps = PlateSystem::Instance();
    ps.SetPlateData({1, 2, 1}, true);
    engine::Ref<engine::GameObject> first = ps.inGamePlateModelList[0].ins;
    engine::Ref<engine::GameObject> bg = ps.inGamePlateModelList[0].leftBg;
    ps.SetPlateData({2, 1, 1}, true);
    EXPECT_EQ(ps.inGamePlateModelList.size(), 3u);
    // Only the new track's two gates may remain; a count of four would mean that the old gates
    // were still listed.
    EXPECT_EQ(ps.doorList.size(), 2u);
    game.Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(bg);
    ps.ClearData();
    // Destroyed objects go away with the frame, so the check for held assets has to come after it.
    game.Frame();
    EXPECT_EQ(engine::AssetDatabase::Held(), std::vector<std::string>{}); // nothing of the track is held
}

// Three plates are accepted and two are not. The short list is turned down before anything is torn
// down, which is why the earlier track survives.
TEST_F(PlateBuildTest, TooShortListsAndMissingRowsAreReported) {
    PlateSystem& ps = PlateSystem::Instance();
    ps.SetPlateData({1, 2, 1}, true);
    ps.SetPlateData({1, 2}, true);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "Wrong plate model list, this shold not happen"));
    EXPECT_EQ(ps.inGamePlateModelList.size(), 3u); // the previous track stays

    ps.SetPlateData({1, 9, 3, 1, 1}, true);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no plate info:9"));
    // Both absent plates are skipped and take up no room: the three that load stand 10 apart, with
    // no gap for the 30 listed for plate 3.
    EXPECT_EQ(Zs(), (std::vector<float>{0, 10, 20}));
}

// One step lasts 0.02 seconds, so speed 10 moves the plates by 0.2. A single step is limited to
// 100 units, which is why the huge speed brings them only to 10 - 100.2.
TEST_F(PlateBuildTest, TheTrackMovesByTheFixedStepAndSwitchesOffPassedPlatesOfLongTracks) {
    PlateSystem& ps = PlateSystem::Instance();
    ps.SetPlateData({1, 1, 1, 1}, true);
    ps.SetSpeed(10);
    ps.UpdatePlatePosition();
    EXPECT_NEAR(Zs()[1], 10 - 0.2f, 1e-5f);
    ps.SetSpeed(1e6f);
    ps.UpdatePlatePosition();
    EXPECT_NEAR(Zs()[1], 10 - 100.2f, 1e-3f);
    ps.UpdatePlatePosition();
    EXPECT_TRUE(ps.inGamePlateModelList[0].ins->activeSelf()); // four plates are never switched off
    // After the stop another update must change nothing, so the plate is still at the position
    // reached by the step before.
    ps.StopMoving();
    ps.UpdatePlatePosition();
    EXPECT_NEAR(Zs()[1], 10 - 200.2f, 1e-3f);

    ps.SetPlateData({1, 1, 1, 1, 1}, true);
    auto active = [&] {
        std::vector<bool> a;
        for (auto& p : ps.inGamePlateModelList) a.push_back(p.ins->activeSelf());
        return a;
    };
    // From 0 the first plate goes to -100 and then to -150, where it is switched off; the limit
    // itself counts as passed. The next 10 units bring the second plate, which began at 10, to
    // -150 as well.
    ps.SetSpeed(5000); // 100 a step
    ps.UpdatePlatePosition();
    EXPECT_EQ(active(), (std::vector<bool>(5, true)));
    ps.SetSpeed(2500);
    ps.UpdatePlatePosition();
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true, true, true})); // at -150 exactly
    ps.SetSpeed(500);
    ps.UpdatePlatePosition();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(Zs()[0], -160); // switched off, still moved

    // The given offset is subtracted from each plate, so -5 on z moves them forward by 5, from
    // -160 to -155. Plates that are switched off move too, which keeps the spacing intact.
    ps.ContinuePlatePosition({0, 0, -5});
    EXPECT_EQ(Zs(), (std::vector<float>{-155, -145, -135, -125, -115}));
}

} // namespace
