#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

ino_t Inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct AtomicFileSpare : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("atomic-file-" + std::to_string(::getpid()));
    fs::path file = dir / "Save" / "a.bin";
    fs::path spare = dir / ".spare" / "Save" / "a.bin";
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

// The first write renames the spare into place; later ones swap the two, so the two files take turns
// and no file is made or deleted. The bytes of each write are the file's, whatever the spare held.
TEST_F(AtomicFileSpare, TheFileAndItsSpareTakeTurnsAndTheFileHoldsTheNewestBytes) {
    std::string error;
    ASSERT_TRUE(engine::TryWriteFileThroughSpare(file, spare, "first, longer content", error)) << error;
    EXPECT_EQ(Read(file), "first, longer content");
    ASSERT_TRUE(engine::TryWriteFileThroughSpare(file, spare, "second", error)) << error;
    EXPECT_EQ(Read(file), "second");
#ifdef __EMSCRIPTEN__
    // The browser's file system cannot swap names: each write renames its spare into place.
    EXPECT_FALSE(fs::exists(spare));
#else
    EXPECT_EQ(Read(spare), "first, longer content") << "the old content is the spare";
    const ino_t a = Inode(file), b = Inode(spare);
    ASSERT_TRUE(engine::TryWriteFileThroughSpare(file, spare, "third", error)) << error;
    EXPECT_EQ(Read(file), "third") << "written over a longer spare, cut to its own length";
    EXPECT_EQ(Inode(file), b);
    EXPECT_EQ(Inode(spare), a);
#endif
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "the file's folder holds the file alone";
}

// What the usual write refuses, this one refuses too, and the file stays as it was.
TEST_F(AtomicFileSpare, AFolderInTheFilesPlaceIsLeftAsItIs) {
    fs::create_directories(file);
    std::string error;
    EXPECT_FALSE(engine::TryWriteFileThroughSpare(file, spare, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(file));
}

// A batch gives each file what a write of its own gives it: a file the batch cannot write fails alone.
TEST_F(AtomicFileSpare, ABatchWritesEachFileAndFailsOnlyTheOneItCannotWrite) {
    const fs::path other = dir / "Save" / "b.bin", blocked = dir / "Save" / "c.bin";
    std::string error;
    ASSERT_TRUE(engine::TryWriteFileThroughSpare(file, spare, "old a", error)) << error;
    fs::create_directories(blocked);
    std::vector<engine::SpareWrite> batch(3);
    const fs::path paths[] = {file, blocked, other};
    const char* bytes[] = {"new a", "c", "new b"};
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i].path = paths[i];
        batch[i].spare = dir / ".spare" / "Save" / paths[i].filename();
        batch[i].bytes = bytes[i];
    }
    engine::TryWriteFilesThroughSpares(batch);
    EXPECT_TRUE(batch[0].ok) << batch[0].error;
    EXPECT_FALSE(batch[1].ok);
    EXPECT_FALSE(batch[1].error.empty());
    EXPECT_TRUE(batch[2].ok) << batch[2].error;
    EXPECT_EQ(Read(file), "new a");
    EXPECT_EQ(Read(other), "new b");
    EXPECT_TRUE(fs::is_directory(blocked));
}
