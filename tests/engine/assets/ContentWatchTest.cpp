#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ContentWatch.h"
#include "support/GameHarness.h"

using engine::ContentWatch;

// Notices of a change come once, for files in folders made after the watch started too, and a root
// that is not there leaves nothing watched (every ask then answers that anything may have changed).
TEST(ContentWatch, NoticesChangesOnceIncludingInFoldersMadeLater) {
    poptown::test::GameHarness h;
    const auto root = h.dataDir() / "content";
    std::filesystem::create_directories(root / "Assets");
    ContentWatch watch({root});
    if (!watch.watching()) GTEST_SKIP() << "no change notices here";
    EXPECT_FALSE(watch.Changed());
    std::filesystem::create_directories(root / "Assets/New");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
    std::ofstream(root / "Assets/New/A.prefab") << "{}";
    EXPECT_TRUE(watch.Changed()) << "a file in a folder made after the start";
    EXPECT_FALSE(watch.Changed());

    ContentWatch missing({root, h.dataDir() / "absent"});
    EXPECT_FALSE(missing.watching());
    EXPECT_TRUE(missing.Changed());
}
