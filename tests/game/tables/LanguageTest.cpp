/*
 * Follows a game text from the device language to the label that shows it. The language decides
 * which column of the table is used, GetValueByKey returns that column's text for a key, and
 * SetLanguageValue copies it into its text components. The tests force a language so that results
 * do not depend on the machine they run on. Locale names and command options are checked apart
 * from the table.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/DeviceLanguage.h"
#include "game/tables/SetLanguageValue.h"
#include "support/GameHarness.h"

namespace {
using engine::LogLevel;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::string kHead = "note\ntypes\nKey,English,Chinese,Japanese\n";

class LanguageTest : public ::testing::Test {
protected:
    // The language is forced before the table is parsed, so the whole load runs under the language
    // the test asked for.
    const CSVLanguageCommon& Load(const std::string& text, SystemLanguage language) {
        DeviceLanguage::Force(language);
        CSVLanguageCommon::SetAsset(Bytes(text));
        return CSVLanguageCommon::Instance();
    }
    std::vector<std::string> Errors() { return game.log().Texts(LogLevel::Error); }
    poptown::test::GameHarness game;
};

struct ColumnCase {
    SystemLanguage language;
    const char* text;
};

class LanguageColumn : public LanguageTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(LanguageColumn, PicksTheColumnOfThePhonesLanguage) {
    const auto& t = Load(kHead + "Hi,Hello,你好,こんにちは\n", GetParam().language);
    EXPECT_EQ(t.GetValueByKey("Hi"), GetParam().text);
}

// Plain Chinese shares the column of ChineseSimplified. ChineseTraditional, French and Unknown
// have no column of their own and fall back to English.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageColumn,
                         ::testing::Values(ColumnCase{SystemLanguage::English, "Hello"}, ColumnCase{SystemLanguage::Chinese, "你好"},
                                           ColumnCase{SystemLanguage::ChineseSimplified, "你好"},
                                           ColumnCase{SystemLanguage::ChineseTraditional, "Hello"},
                                           ColumnCase{SystemLanguage::Japanese, "こんにちは"},
                                           ColumnCase{SystemLanguage::French, "Hello"},
                                           ColumnCase{SystemLanguage::Unknown, "Hello"}));

TEST_F(LanguageTest, KeepsBlanksAndQuotedCommas) {
    // Outer blanks survive here, while the path cell in CSVPlateInfo is trimmed. Texts may need
    // their spacing.
    const auto& t = Load(kHead + "A, padded ,x,y\nB,\"one, two\",x,y\n", SystemLanguage::English);
    EXPECT_EQ(t.GetValueByKey("A"), " padded ");
    EXPECT_EQ(t.GetValueByKey("B"), "one, two");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LanguageTest, ShortRowStopsTheTable) {
    // Row B has two fields, and ChineseSimplified needs field 2 counted from 0, so the load stops
    // there. A stays usable and C is never read; the last message comes from the lookup of C, not
    // from the load.
    const auto& t = Load(kHead + "A,a,b,c\nB,only\nC,a,b,c\n", SystemLanguage::ChineseSimplified);
    EXPECT_EQ(t.GetValueByKey("A"), "b");
    EXPECT_EQ(t.GetValueByKey("C"), std::nullopt);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"ColumnNum is not equal in line 5 of CSVLanguageCommon: 2 != 4",
                                                  "CSVLanguageCommon load failed", "Field 2 of line 5 is missing.",
                                                  "Error in CSVLanguageCommon ID:5  ", "no key in CSVLanguageCommon at key:C"}));
}

TEST_F(LanguageTest, DuplicateKeyStopsWithoutADuplicateMessage) {
    // The first A keeps its value and B is never read. The tables with number ids log an extra
    // line that names the duplicated id; this one does not.
    const auto& t = Load(kHead + "A,1,2,3\nA,4,5,6\nB,7,8,9\n", SystemLanguage::English);
    EXPECT_EQ(t.GetValueByKey("A"), "1");
    EXPECT_EQ(t.languages.size(), 1u);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"CSVLanguageCommon load failed",
                                                  "An item with the same key has already been added. Key: A",
                                                  "Error in CSVLanguageCommon ID:5  "}));
}

TEST(DeviceLanguageTest, ReadsLocaleNames) {
    // For zh the region decides: CN is simplified, TW and HK are traditional, and no region gives
    // plain Chinese. The encoding after the dot and the part after the @ do not change the result.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},      {"zh", SystemLanguage::Chinese},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},          {"en_GB.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},                     {"POSIX", SystemLanguage::English},
        {"fr_FR.UTF-8@euro", SystemLanguage::French},       {"xx_YY", SystemLanguage::Unknown}};
    for (const auto& [locale, language] : cases) EXPECT_EQ(DeviceLanguage::FromLocale(locale), language) << locale;
    // The option "zh" means ChineseSimplified, unlike the bare locale "zh" above. An option that
    // is not supported gives nullopt and not Unknown, so a caller can tell it from a language.
    EXPECT_EQ(DeviceLanguage::FromOption("zh"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(DeviceLanguage::FromOption("de"), std::nullopt);
}

TEST_F(LanguageTest, SetLanguageValueFillsItsTextOnTheFirstUpdate) {
    Load(kHead + "GoHome,Home,回家,ホーム\n", SystemLanguage::Japanese);
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    auto* mesh = go->AddComponent<engine::TextMesh>();
    auto* label = go->AddComponent<SetLanguageValue>();
    // The fields are set after AddComponent, so the text cannot be filled while the component is
    // being added; it has to wait for the frame below.
    label->csvKey = "GoHome";
    label->language = text;
    label->languageMesh = mesh;
    auto* other = engine::GameObject::Create("Untouched")->AddComponent<engine::Text>();
    other->text = "kept";
    auto* empty = other->gameObject()->AddComponent<SetLanguageValue>();
    empty->language = other; // no key: nothing changes
    game.Frame();
    EXPECT_EQ(text->text, "ホーム");
    EXPECT_EQ(mesh->text, "ホーム");
    EXPECT_EQ(other->text, "kept");
    EXPECT_TRUE(Errors().empty());
}
} // namespace
