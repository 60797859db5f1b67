/*
 * Pins down how JSON objects become save files and come back: compact text in insertion order, XOR
 * with a repeating key, then Base64 in a file under Save/. Most checks write through WriteJsonFile
 * and read through GetJsonFileData, while the helpers here touch the raw bytes on disk, so that
 * the codec and the files can be judged apart. Reads may be answered from memory after a write, so
 * changes made behind the writer's back are tested too. A file that cannot be decoded gives no
 * value and is renamed, with its bytes kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/save/FileUtils.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using Json = FileUtils::Json;

namespace {

std::string ReadFile(const fs::path& path) {
    // Binary mode, because the tests compare exact bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteRaw(const fs::path& path, const std::string& bytes) {
    // Needed because an output stream does not create folders, and Save/ is absent before the
    // first write or after a test has removed it.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the next read.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files of Save/ whose name starts with `prefix`.
std::vector<std::string> SaveFiles(const std::string& prefix) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(FileUtils::filePathRoot()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// XOR of each unit of ASCII text with another key.
std::string XorAscii(std::string text, const std::string& key) {
    // The key repeats when the text is longer. Applying the same key twice gives the text back,
    // which the tests below use to cancel the codec's own XOR.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char(text[i] ^ key[i % key.size()]);
    return text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
};

TEST_F(FileUtilsTest, FirstWriteCreatesTheSaveFolderAndTheFileReadsBack) {
    // The harness starts without the folder, so the write below has to create it.
    ASSERT_FALSE(fs::exists(game.dataDir() / "Save"));
    Json obj;
    obj["CurMoney"] = 0;
    obj["CurSkinID"] = 1;
    obj["nMaxLevelID"] = 1;
    ASSERT_TRUE(FileUtils::WriteJsonFile(obj, "PlayerInfo", FileUtils::extension));
    EXPECT_TRUE(fs::is_regular_file(game.dataDir() / "Save" / "PlayerInfo.bin"));
    EXPECT_EQ(FileUtils::FilePath("PlayerInfo", ".bin"), game.dataDir() / "Save" / "PlayerInfo.bin");

    auto back = FileUtils::GetJsonFileData("PlayerInfo", FileUtils::extension);
    ASSERT_TRUE(back);
    EXPECT_EQ(FileUtils::Dump(*back), R"({"CurMoney":0,"CurSkinID":1,"nMaxLevelID":1})");
    const std::string content = ReadFile(FileUtils::FilePath("PlayerInfo", ".bin"));
    EXPECT_EQ(content, FileUtils::EncryptJson(R"({"CurMoney":0,"CurSkinID":1,"nMaxLevelID":1})"));
    // The Base64 is one unbroken line.
    EXPECT_EQ(content.find('\n'), std::string::npos);
}

TEST_F(FileUtilsTest, AReadAfterAWriteGivesWhatDecodingTheFileGives) {
    // Reads after this run's own write come from memory; they must match a fresh decode of the
    // bytes, types included, and bytes written by anyone else must be decoded again.
    const std::vector<std::string> cases = {
        R"({"a":0,"b":-3,"c":2.5,"d":"x","e":[1,-1,true,null],"f":{"g":1e300}})",
        R"({"name":"caf\u00e9","n":7})", // not ASCII: decoded from the bytes
    };
    for (const auto& text : cases) {
        const Json json = Json::parse(text);
        ASSERT_TRUE(FileUtils::WriteJsonFile(json, "Cached", FileUtils::extension));
        auto back = FileUtils::GetJsonFileData("Cached", FileUtils::extension);
        // Goes through the codec alone, without a file or the memory of the last write, and so
        // serves as the reference.
        auto fresh = FileUtils::DecodeFileText(FileUtils::EncryptJson(FileUtils::Dump(json)));
        ASSERT_TRUE(back && fresh) << text;
        EXPECT_EQ(FileUtils::Dump(*back), FileUtils::Dump(*fresh)) << text;
        // Flattening maps each leaf to its path, so types can be compared leaf by leaf. The dumped
        // text is not enough: a signed and an unsigned 7 print the same.
        const Json flatBack = back->flatten(), flatFresh = fresh->flatten();
        for (auto it = flatFresh.begin(); it != flatFresh.end(); ++it)
            EXPECT_EQ(flatBack.at(it.key()).type(), it.value().type()) << text << " " << it.key();
    }
    FileUtils::WriteJsonFile(Json::parse(R"({"n":1})"), "Cached", FileUtils::extension);
    // The new text is as long as the old one, so the file size stays the same and only the content
    // tells that it changed.
    WriteRaw(FileUtils::FilePath("Cached", FileUtils::extension), FileUtils::EncryptJson(R"({"n":2})"));
    auto changed = FileUtils::GetJsonFileData("Cached", FileUtils::extension);
    ASSERT_TRUE(changed);
    EXPECT_EQ(FileUtils::Dump(*changed), R"({"n":2})");
}

TEST_F(FileUtilsTest, CompactTextKeepsInsertionOrderAndTheSameTextGivesTheSameBytes) {
    Json obj;
    obj["z"] = true;
    obj["a"] = -5;
    obj["m"] = "x y";
    // Keys stay as inserted, z before a, rather than sorted.
    EXPECT_EQ(FileUtils::Dump(obj), R"({"z":true,"a":-5,"m":"x y"})");
    FileUtils::WriteJsonFile(obj, "A", ".bin");
    // The text overload must give the same bytes as the object overload above.
    FileUtils::WriteJsonFile(FileUtils::Dump(obj), "B", ".bin");
    EXPECT_EQ(ReadFile(FileUtils::FilePath("A", ".bin")), ReadFile(FileUtils::FilePath("B", ".bin")));
    EXPECT_EQ(FileUtils::EncryptJson("{}"), FileUtils::EncryptJson("{}"));
}

TEST_F(FileUtilsTest, ScramblingFollowsTheKeyUnitByUnit) {
    // Unit i is XOR-ed with key unit i mod 9: ten units wrap around to the key's first unit.
    const std::string text = "0123456789";
    const std::string plain = *FileUtils::Decryptjson(FileUtils::EncryptJson(text));
    // A round trip would pass with any reversible scheme; the fixed Base64 text below is what ties
    // the codec to this key.
    EXPECT_EQ(plain, text);
    const std::string scrambled = XorAscii(text, FileUtils::encryptKey);
    // With the key applied twice the codec writes the plain text as Base64.
    EXPECT_EQ(FileUtils::EncryptJson(scrambled), "MDEyMzQ1Njc4OQ==");
}

TEST_F(FileUtilsTest, TextBeyondTheBasicPlaneRoundTrips) {
    Json obj;
    // Characters above U+FFFF take two UTF-16 units or four UTF-8 bytes, so a codec that handled
    // them as single units would break them. The next line puts one in a key as well.
    obj["name"] = "爆米花 🍿 ポップコーン \U0001F600 é";
    obj["😀"] = 1;
    ASSERT_TRUE(FileUtils::WriteJsonFile(obj, "Text", ".bin"));
    auto back = FileUtils::GetJsonFileData("Text", ".bin");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, obj);
}

TEST_F(FileUtilsTest, MissingFileIsLoggedAndGivesNone) {
    EXPECT_FALSE(FileUtils::GetJsonFileData("PlayerInfo", ".bin"));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error,
                                    "no json file in:" + FileUtils::FilePath("PlayerInfo", ".bin").string()));
}

// Each case stops at a different stage of decoding. For the wrong key, the inner XOR with
// encryptKey is undone by EncryptJson, which leaves the text scrambled with the other key alone.
// An empty file counts as damaged, not as missing.
TEST_F(FileUtilsTest, DamagedFilesAreMovedAsideAndGiveNone) {
    const std::string json = R"({"CurMoney":5})";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not Base64", "@@not base64@@"},
        {"Base64 of bytes that are not UTF-8", "/w=="},
        {"not JSON after decoding", FileUtils::EncryptJson("{\"CurMoney\":")},
        {"written with another key", FileUtils::EncryptJson(XorAscii(XorAscii(json, "OtherKey9"), FileUtils::encryptKey))},
        {"JSON that is not an object", FileUtils::EncryptJson("[1,2]")},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file set aside by the case before, as exactly one is expected below.
        fs::remove_all(FileUtils::filePathRoot());
        game.log().Clear();
        WriteRaw(FileUtils::FilePath("PlayerInfo", ".bin"), c.bytes);
        EXPECT_FALSE(FileUtils::GetJsonFileData("PlayerInfo", ".bin"));
        // One error per damaged file, and it names the path.
        EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(game.log().ContainsSubstring(FileUtils::FilePath("PlayerInfo", ".bin").string()));
        const auto names = SaveFiles("PlayerInfo");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], "PlayerInfo.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds()));
        EXPECT_EQ(ReadFile(FileUtils::filePathRoot() / names[0]), c.bytes);
    }
}

TEST_F(FileUtilsTest, TwoDamagedFilesInOneSecondBothStay) {
    // The first read renames its file, which frees the name for the second write. The contents
    // differ, and the second file must not replace the first under the shared time stamp.
    for (int i = 0; i < 2; ++i) {
        WriteRaw(FileUtils::FilePath("SkinInfo", ".bin"), "junk" + std::to_string(i));
        EXPECT_FALSE(FileUtils::GetJsonFileData("SkinInfo", ".bin"));
    }
    const std::string stem = "SkinInfo.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds());
    EXPECT_EQ(SaveFiles("SkinInfo"), (std::vector<std::string>{stem, stem + "-1"}));
}

TEST_F(FileUtilsTest, TypedReadsRejectMissingKeysAndOtherTypes) {
    // 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits.
    const Json obj = Json::parse(R"({"i":7,"neg":-3,"big":4294967296,"f":1.5,"s":"7","b":true})");
    EXPECT_EQ(FileUtils::GetInt(obj, "i"), 7);
    EXPECT_EQ(FileUtils::GetInt(obj, "neg"), -3);
    // Nothing is converted: 1.5 is not rounded, "7" is not parsed and true is not taken as 1.
    for (const char* bad : {"big", "f", "s", "b", "missing"}) EXPECT_FALSE(FileUtils::GetInt(obj, bad)) << bad;
    EXPECT_EQ(FileUtils::GetBool(obj, "b"), true);
    EXPECT_FALSE(FileUtils::GetBool(obj, "i"));
}

} // namespace
