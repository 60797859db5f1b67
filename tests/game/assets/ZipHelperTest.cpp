/*
 * Checks the byte scrambler, zip and tar.gz packing and unpacking, single-entry extraction and the
 * folder copy and delete helpers. Archives are crossed with outside tools in both directions: what
 * ZipHelper writes is read by unzip and GNU tar, and what those tools or libzip and libarchive
 * write is unpacked by ZipHelper. Hostile entry names are built through the libraries, which store
 * them as given. The fixture keeps all output below the harness's data folder, and refusals are
 * confirmed by both the files on disk and the log.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <numeric>
#include <zip.h>

#include "game/assets/IOUtils.h"
#include "game/assets/ZipHelper.h"
#include "game/assets/ArchiveTestSupport.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;
using namespace poptown::test;

class ZipHelperTest : public ::testing::Test {
protected:
    // Only forms the path; nothing is created, so a test can also use it to name a file that must
    // be missing.
    fs::path Dir(const std::string& name) { return game.dataDir() / name; }
    // Lists the names by index, so the tests can compare the stored order and not just the set of
    // names.
    std::vector<std::string> EntryNames(const fs::path& zipFile) {
        std::vector<std::string> names;
        int err = 0;
        zip_t* za = zip_open(zipFile.c_str(), ZIP_RDONLY, &err);
        // EXPECT is used because gtest's ASSERT macros need a function returning void; the
        // explicit return below covers the failed open.
        EXPECT_NE(za, nullptr);
        if (!za) return names;
        // Each name is copied into a string, since libzip's pointer is valid only while the
        // archive is open.
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.emplace_back(zip_get_name(za, i, 0));
        zip_discard(za);
        return names;
    }
    GameHarness game;
};

TEST(ScramblerTest, UnscrambleUndoesScrambleForEveryLength) {
    // Lengths 0 and 1 have empty halves and must come back unchanged even from Encrypt; the others
    // mix odd and even sizes and sit on both sides of the 255/256 byte limit.
    for (int len : {0, 1, 2, 3, 4, 5, 6, 7, 13, 64, 255, 256, 1001}) {
        std::vector<uint8_t> bytes(len);
        std::iota(bytes.begin(), bytes.end(), uint8_t{250}); // wraps past 255
        // Both calls work in place, so the starting bytes have to be copied first.
        const auto original = bytes;
        ZipHelper::Encrypt(bytes, len);
        if (len >= 2) EXPECT_NE(bytes, original) << len;
        else EXPECT_EQ(bytes, original) << len;
        ZipHelper::Decrypt(bytes, len);
        EXPECT_EQ(bytes, original) << len;
    }
}

// The halves are {10, 20} and {30, 40}. They change places, each gaining its own offset, and 50
// stays last because 5 / 2 leaves it outside both.
TEST(ScramblerTest, FiveBytesSwapHalvesWithOffsetsAndKeepTheLast) {
    std::vector<uint8_t> b{10, 20, 30, 40, 50};
    ZipHelper::Encrypt(b, 5);
    // The offset depends on the length and is at least 1; with a modulus above 5, for instance, it
    // is 5 + 1 = 6. Reading the moduli from ZipHelper keeps the expectation right if they change.
    const auto fa = static_cast<uint8_t>(5 % ZipHelper::ForwardModulus() + 1);
    const auto fb = static_cast<uint8_t>(5 % ZipHelper::BackwardModulus() + 1);
    EXPECT_EQ(b, (std::vector<uint8_t>{static_cast<uint8_t>(30 + fb), static_cast<uint8_t>(40 + fb),
                                       static_cast<uint8_t>(10 + fa), static_cast<uint8_t>(20 + fa), 50}));
}

TEST_F(ZipHelperTest, ZipStoresFilesInNameOrderBeforeSubfoldersWhateverTheTrailingSlash) {
    const fs::path src = Dir("src");
    WriteText(src / "b.txt", "b");
    WriteText(src / "a.txt", "a");
    WriteText(src / "sub" / "c.txt", "c");
    WriteText(src / "sub" / "deep" / "d.csv", "d");
    WriteText(src / "a_dir" / "e.txt", "e");
    ZipHelper::Zip(src.string(), Dir("one.zip").string(), "*", 3, false);
    ZipHelper::Zip(src.string() + "/", Dir("two.zip").string(), "*", 3, true);
    // b.txt comes before a_dir/e.txt although a plain sort of full paths would reverse them: a
    // folder's own files go first, then its subfolders. b.txt was also written before a.txt, so
    // creation order plays no part.
    const std::vector<std::string> expected{"a.txt", "b.txt", "a_dir/e.txt", "sub/c.txt", "sub/deep/d.csv"};
    EXPECT_EQ(EntryNames(Dir("one.zip")), expected);
    EXPECT_EQ(EntryNames(Dir("two.zip")), expected);
    ZipHelper::Zip(src.string(), Dir("csv.zip").string(), "*.csv", 9, false);
    // The pattern filters files at every depth, and the match keeps its folder path.
    EXPECT_EQ(EntryNames(Dir("csv.zip")), std::vector<std::string>{"sub/deep/d.csv"});
    // Read by Info-ZIP's unzip.
    const std::string listing = Shell("unzip -l " + Quoted(Dir("one.zip")));
    EXPECT_NE(listing.find("sub/deep/d.csv"), std::string::npos) << listing;
    EXPECT_NE(listing.find("5 files"), std::string::npos) << listing;
    // unzip -t unpacks every entry and compares its checksum, which the listing alone would not
    // do.
    EXPECT_NE(Shell("unzip -t " + Quoted(Dir("one.zip"))).find("No errors detected"), std::string::npos);
}

TEST_F(ZipHelperTest, UnzipsAnInfoZipArchiveWithProgress) {
    const fs::path src = Dir("made");
    for (const char* n : {"one.txt", "two.txt", "three.txt", "four.txt"}) WriteText(src / n, std::string("text of ") + n);
    // Running zip inside the folder stores bare file names, so the entries unpack straight into
    // the target.
    Shell("cd " + Quoted(src) + " && zip -q -X ../info.zip one.txt two.txt three.txt four.txt");
    ASSERT_TRUE(fs::exists(Dir("info.zip")));
    std::vector<int> progress;
    ZipHelper::Unzip(Dir("info.zip").string(), Dir("out").string(), [&](int p) { progress.push_back(p); });
    // Progress is a percentage reported after each entry: four entries give steps of 100 / 4 = 25.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    for (const char* n : {"one.txt", "two.txt", "three.txt", "four.txt"})
        EXPECT_EQ(ReadText(Dir("out") / n), std::string("text of ") + n);
    EXPECT_THROW(ZipHelper::Unzip(Dir("missing.zip").string(), Dir("out").string()), ZipHelper::FileNotFoundException);
    // The type is already checked above; this second call reads the message, caught as
    // std::exception to show that what() carries the path.
    try {
        ZipHelper::Unzip(Dir("missing.zip").string(), Dir("out").string());
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "file not found: " + Dir("missing.zip").string());
    }
}

TEST_F(ZipHelperTest, UnzipRefusesEntriesLeavingTheTarget) {
    const fs::path bad = Dir("bad.zip");
    int err = 0;
    zip_t* za = zip_open(bad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    // Three ways out of the target: climbing directly, an absolute path, and a climb hidden behind
    // a folder name. fine.txt comes last to show that refused entries don't stop the rest.
    for (const char* name : {"../escape.txt", "/abs.txt", "ok/../../up.txt", "fine.txt"}) {
        // With the last argument 0, libzip neither copies nor frees the buffer and reads it in
        // zip_close, after the loop; static storage keeps it alive until then. The - 1 drops the
        // string's terminating zero, leaving 7 bytes.
        static const char data[] = "payload";
        zip_file_add(za, name, zip_source_buffer(za, data, sizeof data - 1, 0), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
    // One level of nesting makes ../escape.txt resolve to box, inside the test's own data folder,
    // where the checks can look for it.
    const fs::path target = Dir("box") / "target";
    std::vector<int> progress;
    ZipHelper::Unzip(bad.string(), target.string(), [&](int p) { progress.push_back(p); });
    // Refused entries still count as handled, so progress reaches 100.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(ReadText(target / "fine.txt"), "payload");
    EXPECT_FALSE(fs::exists(Dir("box") / "escape.txt"));
    EXPECT_FALSE(fs::exists(Dir("up.txt")));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "Unzip: entry leaves the target folder, not written: ../escape.txt"));
    // This count also catches ok/../../up.txt, which would resolve to box/up.txt, and any leftover
    // folder such as ok.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Dir("box")), fs::recursive_directory_iterator()), 2); // target, fine.txt
}

TEST_F(ZipHelperTest, GZipOutputWorksWithGnuTarAndBack) {
    const fs::path src = Dir("tree");
    WriteText(src / "a.csv", "alpha");
    WriteText(src / "sub" / "b.csv", "beta");
    ZipHelper::GZip(src.string() + "/", Dir("tree.tar.gz").string());
    const std::string listing = Shell("tar tzf " + Quoted(Dir("tree.tar.gz")));
    EXPECT_NE(listing.find("a.csv"), std::string::npos) << listing;
    EXPECT_NE(listing.find("sub/b.csv"), std::string::npos) << listing;
    // tar -C needs an existing folder, unlike UnGZip, which is given targets that don't exist yet.
    fs::create_directories(Dir("tarout"));
    Shell("tar xzf " + Quoted(Dir("tree.tar.gz")) + " -C " + Quoted(Dir("tarout")));
    EXPECT_EQ(ReadText(Dir("tarout") / "sub" / "b.csv"), "beta");
    // A GNU tar archive unpacks through UnGZip.
    Shell("tar czf " + Quoted(Dir("gnu.tgz")) + " -C " + Quoted(src) + " .");
    // Packing "." makes GNU tar store names such as ./a.csv and an entry for ./ itself; these must
    // resolve inside the target and not be refused as leaving it.
    ZipHelper::UnGZip(Dir("gnu.tgz").string(), Dir("back").string());
    EXPECT_EQ(ReadText(Dir("back") / "a.csv"), "alpha");
    EXPECT_EQ(ReadText(Dir("back") / "sub" / "b.csv"), "beta");
}

TEST_F(ZipHelperTest, UnGZipRefusesEntriesLeavingTheTargetAndLinks) {
    const fs::path bad = Dir("bad.tgz");
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    ASSERT_EQ(archive_write_open_filename(a, bad.c_str()), ARCHIVE_OK);
    // Appends one entry. The header must carry the exact size before the data follows: 4 bytes for
    // a file, 0 for a link, which has no data.
    auto add = [&](const char* name, mode_t type, const char* link = nullptr) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        archive_entry_set_filetype(e, type);
        archive_entry_set_perm(e, 0644);
        if (link) archive_entry_set_symlink(e, link);
        archive_entry_set_size(e, type == AE_IFREG ? 4 : 0);
        archive_write_header(a, e);
        if (type == AE_IFREG) archive_write_data(a, "data", 4);
        archive_entry_free(e);
    };
    add("../escape.txt", AE_IFREG);
    add("/abs.txt", AE_IFREG);
    // The name itself stays inside the target, so this entry is refused for its type and gets the
    // other log message.
    add("link", AE_IFLNK, "/etc");
    add("good.txt", AE_IFREG);
    // Closing writes out the remaining compressed data, so it must come before UnGZip reads the
    // file.
    archive_write_close(a);
    archive_write_free(a);
    const fs::path target = Dir("box") / "target";
    ZipHelper::UnGZip(bad.string(), target.string());
    EXPECT_EQ(ReadText(target / "good.txt"), "data");
    EXPECT_FALSE(fs::exists(Dir("box") / "escape.txt"));
    // exists() follows links, and /etc is present on a Unix system, so a link that had been
    // written would be found.
    EXPECT_FALSE(fs::exists(target / "link"));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "UnGZip: entry leaves the target folder, not written: ../escape.txt"));
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "UnGZip: entry is not a file or folder, not written: link"));
}

TEST_F(ZipHelperTest, ExtractsOneEntryIgnoringCaseAndWithAPassword) {
    const fs::path src = Dir("p");
    WriteText(src / "Secret.TXT", "hidden words");
    Shell("cd " + Quoted(src) + " && zip -q -P s3cret ../locked.zip Secret.TXT");
    ASSERT_TRUE(fs::exists(Dir("locked.zip")));
    auto bytes = ZipHelper::ExtractFileToMemory(Dir("locked.zip").string(), "secret.txt", "s3cret");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hidden words");
    // The two failures differ: an unknown name gives an empty optional, while a wrong password
    // throws.
    EXPECT_FALSE(ZipHelper::ExtractFileToMemory(Dir("locked.zip").string(), "other.txt", "s3cret"));
    EXPECT_THROW(ZipHelper::ExtractFileToMemory(Dir("locked.zip").string(), "secret.txt", "wrong"), std::runtime_error);
}

TEST_F(ZipHelperTest, FolderTools) {
    const fs::path src = Dir("copy");
    WriteText(src / "same.txt", "root");
    WriteText(src / ".hidden", "h");
    WriteText(src / "sub" / "same.txt", "nested");
    WriteText(src / "sub" / "x.csv", "x");
    // With the last argument false, files from every level land directly in the target, so the two
    // same.txt files collide; with true, as in the next copy, the subfolders are kept.
    IOUtils::CopyAllDirectoryToTarget(src.string(), Dir("flat").string(), "*", false, false);
    EXPECT_EQ(ReadText(Dir("flat") / "same.txt"), "nested"); // the later copy wins
    EXPECT_TRUE(fs::exists(Dir("flat") / "x.csv"));
    EXPECT_FALSE(fs::exists(Dir("flat") / ".hidden"));
    IOUtils::CopyAllDirectoryToTarget(src.string(), Dir("tree").string(), "*.txt", false, true);
    EXPECT_EQ(ReadText(Dir("tree") / "sub" / "same.txt"), "nested");
    EXPECT_FALSE(fs::exists(Dir("tree") / "sub" / "x.csv"));
    IOUtils::CopyAllDirectoryToTarget(Dir("nope").string(), Dir("t2").string(), "*", false, true);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "not exist path:" + Dir("nope").string()));
    // A missing source is logged before anything is created, so not even the target folder
    // appears.
    EXPECT_FALSE(fs::exists(Dir("t2")));
    // Deleting inside a missing folder must pass quietly; an exception here would fail the test.
    IOUtils::DeleteAllInDirectory(Dir("nope").string());
    IOUtils::DeleteAllInDirectory(Dir("tree").string());
    EXPECT_TRUE(fs::is_directory(Dir("tree")));
    EXPECT_TRUE(fs::is_empty(Dir("tree")));
    ZipHelper::EncryptAllFilesInDirectory(Dir("flat").string());
    auto bytes = ZipHelper::ExtractFileToMemory(nullptr, "x"); // no archive: nothing
    EXPECT_FALSE(bytes);
    // The file was scrambled in place. Had it been left plain, Decrypt would have changed "nested"
    // and the comparison would fail.
    std::string same = ReadText(Dir("flat") / "same.txt");
    std::vector<uint8_t> b(same.begin(), same.end());
    ZipHelper::Decrypt(b, static_cast<int>(b.size()));
    EXPECT_EQ(std::string(b.begin(), b.end()), "nested");
}
} // namespace
