// The private runtime folder: where it is, its permissions, and what it refuses.
#include "platform/RuntimeDir.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zrv {
namespace {

namespace fs = std::filesystem;

// Uses lstat so that a symbolic link is reported as a link and not as its target. The result holds
// the file type too, so callers mask with 0777 to compare permissions.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0);
    return info.st_mode;
}

class RuntimeDirTest : public ::testing::Test {
protected:
    TempFolder base;
};

TEST_F(RuntimeDirTest, CreatedPrivateUnderXdgRuntimeDir) {
    ScopedEnv env("XDG_RUNTIME_DIR", base.path().c_str());
    std::string error;
    const fs::path folder = RuntimeDir(&error);
    ASSERT_EQ(folder, base.path() / "zrv") << error;
    EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
    EXPECT_EQ(RuntimeDir(), folder) << "a second call reuses the folder";
}

TEST_F(RuntimeDirTest, LooseExistingFolderIsTightened) {
    ScopedEnv env("XDG_RUNTIME_DIR", base.path().c_str());
    fs::create_directory(base.path() / "zrv");
    // Set separately because the mode of a newly created folder depends on the umask.
    chmod((base.path() / "zrv").c_str(), 0777);
    ASSERT_FALSE(RuntimeDir().empty());
    EXPECT_EQ(ModeOf(base.path() / "zrv") & 0777, 0700u);
}

TEST_F(RuntimeDirTest, SymbolicLinkIsRefused) {
    ScopedEnv env("XDG_RUNTIME_DIR", base.path().c_str());
    fs::create_directory(base.path() / "elsewhere");
    // The target is an ordinary folder of the same user, so the link itself is what gets refused.
    fs::create_directory_symlink(base.path() / "elsewhere", base.path() / "zrv");
    std::string error;
    EXPECT_TRUE(RuntimeDir(&error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(RuntimeDirTest, PlainFileIsRefused) {
    ScopedEnv env("XDG_RUNTIME_DIR", base.path().c_str());
    { std::ofstream(base.path() / "zrv") << "x"; }
    EXPECT_TRUE(RuntimeDir().empty());
}

TEST_F(RuntimeDirTest, FolderOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    ScopedEnv env("XDG_RUNTIME_DIR", base.path().c_str());
    fs::create_directory(base.path() / "zrv");
    // Only the owner is wrong here: the path is a real folder and not a link.
    ASSERT_EQ(chown((base.path() / "zrv").c_str(), 65534, 65534), 0);
    EXPECT_TRUE(RuntimeDir().empty());
}

TEST_F(RuntimeDirTest, FallsBackToTmpWhenUnsetOrRelative) {
    // For effective user 1000 this is /tmp/zrv-1000, outside the test's temporary folder.
    const fs::path expected = "/tmp/zrv-" + std::to_string(geteuid());
    // The cast gives both list elements the type const char*, without which the list would not
    // compile.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/dir"}) {
        ScopedEnv env("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(RuntimeDir(), expected);
    }
}

} // namespace
} // namespace zrv
