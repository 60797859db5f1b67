/*
 * Tests how buildings are unlocked, earn money and are kept in files. A test writes the building
 * files it needs, calls Boot to start the singletons on them, and then pays, shows adverts or
 * moves the wall clock. CheckBuildingUnlock tests the conditions; when they hold, it unlocks the
 * building, saves it and goes on to the buildings that waited for it. A second Boot in the same
 * test acts as a restart, since it resets memory but leaves the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <pthread.h>

#include "game/home/BuildingSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using Json = FileUtils::Json;
using C = EBUILDINGUNLOCKCONDITION;

namespace {

// Rows passed to Boot must follow this column order. An empty listID means no prerequisite,
// several ids are parted by "|", and -1 in nlevelLimitNum means that the building sets no level
// limit.
const std::string kColumns = "nID,strName,nTargetMoney,nADCount,listID,nAreaID,nUnlockLevelID,nStoreMoneyLimit,nUpSpeed,"
                             "nlevelLimitNum,nAreaBuildId,nRandomMoneyNum";
// 1 is free; 2 costs 100 after 1; 3 waits only for 2 and is no area; 4 needs level 3 won; 5 needs 2, 50 and 2 adverts.
const std::string kRows = "1,Stand,0,0,,1,0,300,5,1,,10\n"
                          "2,Cart,100,0,1,2,0,300,5,2,,10\n"
                          "3,Kiosk,0,0,2,0,0,200,2,-1,,0\n"
                          "4,Shop,0,0,,3,3,500,1,3,,0\n"
                          "5,Hall,50,2,2,4,0,100,1,4,,0";

// Builds the content of one building's file. Tests compare it with the real file as dumped text,
// so it must hold exactly the keys that the game writes.
Json BuildingFile(int gain, int64_t stamp, bool unlock, int paid = 0, int ads = 0) {
    Json json;
    json["CurGainMoney"] = gain;
    json["Timestamp"] = stamp;
    json["ADCount"] = ads;
    json["IsUnlock"] = unlock;
    json["MoneyForUnlock"] = paid;
    return json;
}

class BuildingSystemTest : public ::testing::Test {
public:
    // A fresh start of the game on the files that are there.
    void Boot(const std::string& rows = kRows) {
        // The reset comes first because the tables, the listener and the loaded state below all
        // belong to singletons that it drops.
        engine::Singletons::ResetAllForTests();
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
        FeedTable<CSVBuildingUnlock>(kColumns, rows);
        unlocked.clear();
        // Must be added before Init, which already unlocks buildings whose conditions are met.
        // Added later, it would miss building 1.
        BuildingSystem::Instance().onBuildingUnlock.Add([this](int id) { unlocked.push_back(id); });
        // PlayerData goes first: the building checks read its nMaxLevelID, and unlocks raise its
        // nMaxBuildID.
        PlayerData::Instance().Init();
        BuildingSystem::Instance().Init();
    }
    BuildingSystem& system() { return BuildingSystem::Instance(); }
    // Only for ids in the fed table, since an unknown id gives null. Boot resets the singletons,
    // so a reference must be fetched again after it.
    BuildingData& Get(int id) { return *system().GetBuildingData(id); }
    // A missing file gives a null Json instead of a failure here.
    Json File(int id) { return FileUtils::GetJsonFileData("BuildingData_" + std::to_string(id), ".bin").value_or(Json()); }
    int64_t Now() { return game.wallClock().UtcSeconds(); }

    poptown::test::GameHarness game;
    std::vector<int> unlocked;
};

TEST_F(BuildingSystemTest, FreshStartCreatesEveryBuildingAndUnlocksTheFreeOne) {
    Boot();
    EXPECT_EQ(system().order(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(unlocked, std::vector<int>{1});
    EXPECT_TRUE(Get(1).isUnlock());
    EXPECT_EQ(Get(1).GetCheckConditionResult(), C::SUCCESSFUL);
    EXPECT_EQ(FileUtils::Dump(File(1)), FileUtils::Dump(BuildingFile(0, Now(), true)));
    EXPECT_EQ(FileUtils::Dump(File(2)), FileUtils::Dump(BuildingFile(0, Now(), false)));
    // Only building 1 is open at this point.
    EXPECT_EQ(PlayerData::Instance().nMaxBuildID, 1);
    EXPECT_EQ(system().GetAreaId(true), std::vector<int>{1});
    // The result does not hold building ids: buildings 4 and 5 appear as 3 and 4.
    EXPECT_EQ(system().GetAreaId(false), (std::vector<int>{1, 2, 3, 4})); // 3 sets no level limit
}

TEST_F(BuildingSystemTest, PayingTheLastCoinUnlocksTheBuildingAndTheOneWaitingForIt) {
    Boot();
    BuildingData& cart = Get(2);
    std::vector<std::string> events;
    cart.onBuildingUnlock.Add([&] { events.push_back("cart"); });
    Get(3).onBuildingUnlock.Add([&] { events.push_back("kiosk"); });
    std::vector<int> paid;
    cart.onMoneyChange.Add([&](int total) { paid.push_back(total); });
    // Building 1 is already open, so the prerequisite holds and the 100 coins are the next thing
    // missing.
    EXPECT_EQ(cart.GetCheckConditionResult(), C::NOTMONEY);
    EXPECT_EQ(Get(3).GetCheckConditionResult(), C::NOTRELATIVE);

    // A payment of 0 raises no event, which is why the list below starts with 60.
    cart.ChangeUnlockMoney(0);
    cart.ChangeUnlockMoney(60);
    EXPECT_FALSE(system().CheckBuildingUnlock(2));
    cart.ChangeUnlockMoney(40);
    // The event carries the running total, not the amount added: 60, then 60 + 40 = 100.
    EXPECT_EQ(paid, (std::vector<int>{60, 100}));
    EXPECT_FALSE(cart.isUnlock()); // paying alone does not unlock
    EXPECT_TRUE(system().CheckBuildingUnlock(2));

    // The waiting building finishes its unlock inside the first one's.
    EXPECT_EQ(events, (std::vector<std::string>{"kiosk", "cart"}));
    // 1 comes from Boot. 3 precedes 2 because the system-wide event, like the building's own,
    // fires only after the buildings that waited have been handled.
    EXPECT_EQ(unlocked, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(File(2).value("IsUnlock", false));
    EXPECT_EQ(File(2).value("MoneyForUnlock", 0), 100);
    EXPECT_TRUE(File(3).value("IsUnlock", false));
    // Asking again about an open building answers true but raises no second event, as the count of
    // 2 shows.
    EXPECT_TRUE(system().CheckBuildingUnlock(2));
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(system().GetAreaId(true), (std::vector<int>{1, 2}));
}

TEST_F(BuildingSystemTest, ConditionsAreCheckedInOrderAndTheFirstUnmetOneIsReported) {
    Boot();
    BuildingData& hall = Get(5);
    EXPECT_EQ(hall.GetCheckConditionResult(), C::NOTRELATIVE);
    // The payment alone leaves building 2 locked. The check after it opens the building and
    // thereby meets hall's prerequisite.
    Get(2).ChangeUnlockMoney(100);
    system().CheckBuildingUnlock(2);
    EXPECT_FALSE(hall.isUnlock()); // the cascade checked it: money is missing
    // Money and adverts are both missing now; money is reported because it is checked first.
    EXPECT_EQ(hall.GetCheckConditionResult(), C::NOTMONEY);
    hall.ChangeUnlockMoney(50);
    EXPECT_EQ(hall.GetCheckConditionResult(), C::NOTAD);
    std::vector<int> ads;
    hall.onADCountChange.Add([&](int n) { ads.push_back(n); });
    hall.OnWatchAD(1);
    // One advert of the two needed is not enough.
    EXPECT_FALSE(system().CheckBuildingUnlock(5));
    hall.OnWatchAD(1);
    EXPECT_EQ(ads, (std::vector<int>{1, 2}));
    EXPECT_TRUE(system().CheckBuildingUnlock(5));
}

TEST_F(BuildingSystemTest, LevelConditionNeedsTheLevelWon) {
    Boot();
    auto& player = PlayerData::Instance();
    player.nMaxLevelID = 3; // level 3 is being played, not won
    // The highest level must be greater than the level required: 3 > 3 fails, 4 > 3 holds.
    EXPECT_FALSE(system().CheckBuildingUnlock(4));
    EXPECT_EQ(Get(4).GetCheckConditionResult(), C::NOTLEVEL);
    player.nMaxLevelID = 4;
    EXPECT_TRUE(system().CheckBuildingUnlock(4));
    // The highest building that sets a level limit is taken at start-up.
    Boot();
    // Read back from what the first run left on disk, since Boot has dropped the values in memory.
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 4);
    EXPECT_EQ(PlayerData::Instance().nMaxBuildID, 4);
}

TEST_F(BuildingSystemTest, StoredIncomeFollowsTheWallClock) {
    // Each result is stored + seconds * 5, held between 0 and 300. 10 + 20 * 5 = 110; a clock set
    // back 10 s gives 100 - 50 = 50; set back 30 s it would be -50 and stops at 0.
    const struct {
        const char* what;
        int stored;
        // A negative value puts the time stamp in the future: 10 s ahead takes 50 away.
        int64_t savedAgo; // seconds before start-up
        int64_t thenMove; // wall clock change after start-up
        int atStart, after;
    } cases[] = {
        {"100 s away at 5/s stops at the limit 300", 0, 100, 0, 300, 300},
        {"20 s away from 10", 10, 20, 0, 110, 110},
        {"clock set back 10 s", 100, 0, -10, 100, 50},
        {"clock set back 30 s stops at 0", 100, 0, -30, 100, 0},
        {"saved in the future", 100, -10, 0, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the case before would otherwise be loaded by the next Boot.
        fs::remove_all(FileUtils::filePathRoot());
        FileUtils::WriteJsonFile(BuildingFile(c.stored, Now() - c.savedAgo, true), "BuildingData_1", ".bin");
        Boot();
        EXPECT_EQ(Get(1).CurStoredMoney(), c.atStart);
        game.wallClock().Advance(c.thenMove);
        Get(1).CheckGainMoney();
        EXPECT_EQ(Get(1).CurStoredMoney(), c.after);
        // The stamp moves to now even when the sum was cut off at a limit, so the same seconds are
        // not counted again.
        EXPECT_EQ(Get(1).gainModel->lastTimestamp(), Now());
    }
}

TEST_F(BuildingSystemTest, LockedStoreDoesNotGrowAndStartsAtTheUnlock) {
    FileUtils::WriteJsonFile(BuildingFile(40, Now() - 1000, false, 60), "BuildingData_2", ".bin");
    Boot();
    BuildingData& cart = Get(2);
    // Growth over the 1000 s since the save would have filled the store to its limit of 300.
    EXPECT_EQ(cart.CurStoredMoney(), 40);
    EXPECT_EQ(cart.curMoneyForUnlock, 60);
    game.wallClock().Advance(100);
    cart.CheckGainMoney();
    EXPECT_EQ(cart.CurStoredMoney(), 40);
    // 60 from the file plus 40 makes the full price of 100.
    cart.ChangeUnlockMoney(40);
    ASSERT_TRUE(system().CheckBuildingUnlock(2));
    // The stamp is set at the unlock, so the time spent locked earns nothing afterwards.
    EXPECT_EQ(cart.gainModel->lastTimestamp(), Now());
    EXPECT_EQ(File(2).value("CurGainMoney", -1), 40);
    game.wallClock().Advance(10);
    cart.CheckGainMoney();
    // 40 + 10 s * 5 = 90.
    EXPECT_EQ(cart.CurStoredMoney(), 90);
    // Collecting takes coins away, never below 0; adding is not limited.
    cart.ChangeCurStoredMoney(-500);
    EXPECT_EQ(cart.CurStoredMoney(), 0);
    cart.ChangeCurStoredMoney(1000);
    // The limit of 300 holds for income over time, not for money added directly.
    EXPECT_EQ(cart.CurStoredMoney(), 1000);
}

TEST_F(BuildingSystemTest, StateSurvivesARestart) {
    Boot();
    Get(5).ChangeUnlockMoney(30);
    Get(5).OnWatchAD(1);
    // 7 s pass before the save and 3 s after it. Together they must count once, with no gap and no
    // overlap.
    game.wallClock().Advance(7);
    Get(1).ChangeCurStoredMoney(0);
    system().SaveAllBuildingJsonData();
    game.wallClock().Advance(3);
    Boot();
    EXPECT_EQ(Get(5).curMoneyForUnlock, 30);
    EXPECT_EQ(Get(5).nWatchADCount, 1);
    EXPECT_EQ(Get(1).CurStoredMoney(), 50); // 10 s at 5/s
    EXPECT_EQ(unlocked, std::vector<int>{}); // building 1 comes back unlocked without a new event
    EXPECT_TRUE(Get(1).isUnlock());
}

TEST_F(BuildingSystemTest, PrerequisiteNamedFirstDuringTheWalkIsCreatedOnce) {
    // 7 is created first and names 8, which was saved unlocked and so starts a walk while it loads.
    FileUtils::WriteJsonFile(BuildingFile(0, Now(), true), "BuildingData_8", ".bin");
    Boot("7,Y,0,0,8,0,0,10,1,-1,,0\n8,X,50,0,,0,0,10,1,-1,,0\n9,Z,0,0,7|8,0,0,10,1,-1,,0");
    // 8 is needed by both 7 and 9 and is reached before its own row, yet it appears once and the
    // order is still that of the rows.
    EXPECT_EQ(system().order(), (std::vector<int>{7, 8, 9}));
    // 8 is missing because it was loaded as unlocked, which raises no event. 7 opens next, and
    // that lets 9 open.
    EXPECT_EQ(unlocked, (std::vector<int>{7, 9}));
    EXPECT_TRUE(Get(8).isUnlock());
    EXPECT_TRUE(File(7).value("IsUnlock", false));
    EXPECT_TRUE(File(9).value("IsUnlock", false));
}

TEST_F(BuildingSystemTest, UnknownIdsAreLoggedAndLeaveNoFile) {
    // Building 2 names the unknown id 99 beside building 1, so one of its two prerequisites can
    // never be met.
    Boot("1,Stand,0,0,,1,0,300,5,1,,10\n2,Cart,0,0,1|99,2,0,300,5,2,,10");
    EXPECT_EQ(system().GetBuildingData(42), nullptr);
    EXPECT_FALSE(system().CheckBuildingUnlock(42));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no building unlock id:42"));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no building unlock id:99"));
    // A lookup of an unknown id must not create a building with default values and save it.
    EXPECT_FALSE(fs::exists(FileUtils::FilePath("BuildingData_42", ".bin")));
    EXPECT_EQ(Get(2).GetCheckConditionResult(), C::NOTRELATIVE);
}

TEST_F(BuildingSystemTest, DamagedBuildingFilesStartFromDefaults) {
    // Three kinds of damage: a value of the wrong type, a missing key, and content that is no
    // building object at all.
    Json wrongType = BuildingFile(5, Now(), true);
    wrongType["IsUnlock"] = "yes";
    Json missing = BuildingFile(5, Now(), true);
    missing.erase("ADCount");
    FileUtils::WriteJsonFile(wrongType, "BuildingData_2", ".bin");
    FileUtils::WriteJsonFile(missing, "BuildingData_4", ".bin");
    FileUtils::WriteJsonFile(std::string("not json"), "BuildingData_5", ".bin");
    Boot();
    // The name of the file set aside ends with the wall clock's seconds, so this relies on the
    // clock standing still during Boot.
    const std::string aside = ".bin.damaged-" + std::to_string(Now());
    for (int id : {2, 4, 5}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Get(id).isUnlock());
        // The damaged file is replaced by one with defaults, while the old content stays beside
        // it. The money and the unlock it claimed are not taken over.
        EXPECT_EQ(FileUtils::Dump(File(id)), FileUtils::Dump(BuildingFile(0, Now(), false)));
        EXPECT_TRUE(fs::exists(FileUtils::filePathRoot() / ("BuildingData_" + std::to_string(id) + aside)));
    }
}

} // namespace

namespace {

TEST_F(BuildingSystemTest, OutOfRangeValuesAreDamageAndTheLastGoodCopyIsUsed) {
    // All keys are there with the right types; only the range of one value is wrong. 1 << 40
    // seconds is about 1.1e12, while the year 9999 ends near 2.5e11.
    const struct {
        const char* what;
        Json file;
    } cases[] = {
        {"a negative store", BuildingFile(-1, 100, true)},
        {"a time stamp of INT64_MIN", BuildingFile(5, INT64_MIN, true)},
        {"a time stamp past 9999", BuildingFile(5, int64_t{1} << 40, true)},
        {"a negative paid total", BuildingFile(5, 100, true, -20)},
        {"a negative advert count", BuildingFile(5, 100, true, 0, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the whole data directory, so that no good copy from an earlier case can stand in
        // for the damaged file.
        fs::remove_all(game.dataDir());
        FileUtils::WriteJsonFile(c.file, "BuildingData_2", ".bin");
        Boot();
        EXPECT_FALSE(Get(2).isUnlock());
        EXPECT_EQ(Get(2).CurStoredMoney(), 0);
        EXPECT_TRUE(fs::exists(FileUtils::filePathRoot() / ("BuildingData_2.bin.damaged-" + std::to_string(Now()))));
    }
    // Read whole at one start, damaged before the next: the next start has the copy's state.
    fs::remove_all(game.dataDir());
    FileUtils::WriteJsonFile(BuildingFile(7, Now(), true, 100), "BuildingData_2", ".bin");
    Boot();
    // Only the paid total differs from the file that the first Boot read whole.
    FileUtils::WriteJsonFile(BuildingFile(7, Now(), true, -100), "BuildingData_2", ".bin");
    Boot();
    // Starting from defaults would leave the building locked with nothing paid. Unlocked with 100
    // paid can only come from the copy.
    EXPECT_TRUE(Get(2).isUnlock());
    EXPECT_EQ(Get(2).curMoneyForUnlock, 100);
}

// Row i needs row i + 1; the last is free. Rows in chain order, so every check names a new building.
std::string Chain(int n) {
    // Chain(3) makes 1 need 2, 2 need 3, and 3 free. The condition leaves the prerequisite column
    // of the last row empty.
    std::string rows;
    for (int i = 1; i <= n; ++i)
        rows += std::to_string(i) + ",B,0,0," + (i < n ? std::to_string(i + 1) : "") + ",0,0,10,1,-1,,0\n";
    return rows;
}

TEST_F(BuildingSystemTest, ALongPrerequisiteChainUnlocksWithoutDeepCalls) {
    // On a 128 KiB stack: a walk that recursed once per building of a 600-long chain would not fit
    // (each building writes three files, which keeps the chain short for a test).
    constexpr int n = 600;
#if defined(__SANITIZE_ADDRESS__)
    constexpr size_t stack = 1024 * 1024; // the sanitizer's frames are several times larger
#else
    constexpr size_t stack = 128 * 1024;
#endif
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The stack size must be in the attributes before pthread_create reads them. A running
    // thread's stack cannot be changed this way.
    pthread_attr_setstacksize(&attr, stack);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes,
    // so the fixture travels as the void* argument.
    auto run = [](void* self) -> void* {
        static_cast<BuildingSystemTest*>(self)->Boot(Chain(n));
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, this), 0);
    // The join makes the worker's changes visible here. The checks below must not run before it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(system().order().size(), size_t(n));
    ASSERT_EQ(unlocked.size(), size_t(n));
    // Each building finishes inside the unlock of the one it waited for: the last named finishes last.
    EXPECT_EQ(unlocked.front(), 1);
    // In a chain of 3, building 3 is free and opens first, but it waits for 2, which waits for 1.
    // The events therefore begin with 1 and end with 3.
    EXPECT_EQ(unlocked.back(), n);
    EXPECT_TRUE(File(1).value("IsUnlock", false));
    EXPECT_TRUE(File(n).value("IsUnlock", false));
}

TEST_F(BuildingSystemTest, APrerequisiteCycleIsReportedWithItsIdsAndStaysLocked) {
    // 1 needs 3, 3 needs 2 and 2 needs 1, while 4 needs itself. Building 5 stands apart and must
    // still open.
    Boot("1,A,0,0,3,1,0,10,1,1,,0\n2,B,0,0,1,0,0,10,1,-1,,0\n3,C,0,0,2,0,0,10,1,-1,,0\n4,D,0,0,4,0,0,10,1,-1,,0\n"
         "5,E,0,0,,0,0,10,1,-1,,0");
    EXPECT_TRUE(game.log().ContainsSubstring("building prerequisites form a cycle: 1 -> 3 -> 2 -> 1"));
    EXPECT_TRUE(game.log().ContainsSubstring("building prerequisites form a cycle: 4 -> 4"));
    EXPECT_EQ(unlocked, std::vector<int>{5});
    for (int id : {1, 2, 3, 4}) EXPECT_EQ(Get(id).GetCheckConditionResult(), C::NOTRELATIVE) << id;
    // A later check of all buildings must also come to an end and leave both cycles locked.
    system().CheckAllBd();
    EXPECT_EQ(unlocked, std::vector<int>{5});
}

} // namespace
