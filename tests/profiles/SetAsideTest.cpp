// Damaged files kept beside themselves under names of their own.
#include "profiles/SetAside.h"

#include "TestHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using namespace zrv;
using zrv::testing::TestHome;

namespace {

// A file that cannot be opened reads as an empty string.
std::string Content(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SetAside, EveryDamagedFileKeepsItsOwnName) {
    TestHome home;
    const auto file = home.Root() / "data.db";
    std::set<std::filesystem::path> names;
    for (int i = 0; i < 5; ++i) { // far faster than one second
        std::ofstream(file) << "content " << i;
        std::error_code error;
        const auto aside = MoveAsideUnique(file, error);
        ASSERT_FALSE(aside.empty()) << error.message();
        // Staying in the same folder keeps the damaged file next to where the user would look for
        // it.
        EXPECT_EQ(aside.parent_path(), file.parent_path());
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(aside.filename().string().rfind("data.db.broken-", 0), 0u) << aside;
        EXPECT_EQ(Content(aside), "content " + std::to_string(i));
        EXPECT_FALSE(std::filesystem::exists(file));
        names.insert(aside);
    }
    // The set drops repeated paths, so five entries prove five different names.
    EXPECT_EQ(names.size(), 5u);
}

TEST(SetAside, AFileThatIsNotThereIsReported) {
    TestHome home;
    std::error_code error;
    // Failure shows as an empty path, with the reason in error.
    EXPECT_TRUE(MoveAsideUnique(home.Root() / "absent", error).empty());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(SetAside, RenameWithoutReplacingLeavesAnExistingTargetAlone) {
    TestHome home;
    std::ofstream(home.Root() / "a") << "a";
    std::ofstream(home.Root() / "b") << "b";
    std::error_code error;
    // A plain POSIX rename would silently replace b; here the call has to fail and leave both
    // files with their own content.
    EXPECT_FALSE(RenameWithoutReplacing(home.Root() / "a", home.Root() / "b", error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(Content(home.Root() / "a"), "a");
    EXPECT_EQ(Content(home.Root() / "b"), "b");
}

} // namespace
