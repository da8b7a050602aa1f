// One copy per program: a second process finds the lock taken and gives up at once.
#include "platform/SingleInstance.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrv {
namespace {

constexpr int ChildAcquired = 0;
constexpr int ChildHeldElsewhere = 1;

// Runs a second process that tries to take the lock and reports what it found.
int SecondProcess(const std::string& className, const std::filesystem::path& folder) {
    // fork copies the whole test process, fixture included, so the child has to leave through
    // _exit. A normal return would go on running tests in the copy and run the TempFolder
    // destructor, removing the folder the parent still uses.
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance instance(className, folder);
        // Exit code 2 keeps a lock that failed for some other reason apart from one held
        // elsewhere, so neither expected value can match it by accident.
        _exit(instance.acquired() ? ChildAcquired
                                  : (instance.heldByAnother() ? ChildHeldElsewhere : 2));
    }
    // A child killed by a signal has no exit code; -1 is then returned, which equals neither
    // constant.
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // The name "zrv" under temp matters: UsesTheRuntimeFolderByDefault points XDG_RUNTIME_DIR at
    // temp.path() and expects the lock file in this same folder.
    void SetUp() override { ASSERT_EQ(mkdir(folder().c_str(), 0700), 0); }
    std::filesystem::path folder() const { return temp.path() / "zrv"; }
    TempFolder temp;
};

TEST_F(SingleInstanceTest, SecondProcessFindsTheLockTaken) {
    SingleInstance first("TZRVMONMAIN", folder());
    ASSERT_TRUE(first.acquired());
    EXPECT_EQ(SecondProcess("TZRVMONMAIN", folder()), ChildHeldElsewhere);
    EXPECT_EQ(SecondProcess("TZRVCFGMAIN", folder()), ChildAcquired) << "each program has its own";
}

TEST_F(SingleInstanceTest, LockIsFreeAgainOnceTheHolderEnds) {
    { SingleInstance first("TZRVMONMAIN", folder()); }
    EXPECT_EQ(SecondProcess("TZRVMONMAIN", folder()), ChildAcquired);

    // A holder that dies without cleaning up releases it as well.
    const pid_t holder = fork();
    if (holder == 0) {
        SingleInstance instance("TZRVMONMAIN", folder());
        _exit(instance.acquired() ? 0 : 1); // no destructor runs
    }
    int status = -1;
    waitpid(holder, &status, 0);
    // waitpid has returned, so the holder is gone, and status 0 proves it really had the lock.
    // Without this check the last step would also pass if the child had never acquired it.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SingleInstance again("TZRVMONMAIN", folder());
    EXPECT_TRUE(again.acquired());
}

TEST_F(SingleInstanceTest, UsesTheRuntimeFolderByDefault) {
    ScopedEnv env("XDG_RUNTIME_DIR", temp.path().c_str());
    SingleInstance instance("TZRVCFGMAIN");
    ASSERT_TRUE(instance.acquired());
    EXPECT_TRUE(std::filesystem::exists(folder() / "TZRVCFGMAIN.lock"));
    EXPECT_EQ(SecondProcess("TZRVCFGMAIN", folder()), ChildHeldElsewhere);
}

TEST_F(SingleInstanceTest, LockFileThatIsASymbolicLinkIsNotFollowed) {
    // The target is never created here, so if it exists at the end, opening the lock file went
    // through the link. Both flags must be false: this is a failure, not a lock held by someone
    // else.
    const auto target = temp.path() / "elsewhere";
    std::filesystem::create_symlink(target, folder() / "TZRVCFGMAIN.lock");
    SingleInstance instance("TZRVCFGMAIN", folder());
    EXPECT_FALSE(instance.acquired());
    EXPECT_FALSE(instance.heldByAnother());
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace zrv
