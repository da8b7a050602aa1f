// zrvctl apply --all against a virtual mouse that fails: one failing request, failing requests
// midway, answers slower than the call deadline, an unplug halfway and the virtual mouse
// killed halfway. Each ends with its own exit status and message, names what the mouse did
// not take, ends within a bound, and leaves the stored profiles and files exactly as a good
// Apply left them.
#include "ApplyFixture.h"

#include "app/ApplySequence.h"
#include "device/DeviceFailure.h"
#include "profiles/RegistryStore.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace zrv::testing {
namespace {

using Clock = std::chrono::steady_clock;

// What a failing Apply must not change: the stored profiles, the group and settings records,
// and every file below the documents folder (profile files and the macro database).
using StoreImage = std::map<std::string, std::vector<uint8_t>>;

class ZrvctlApplyFault : public ApplyTest {
protected:
    void SetUp() override {
        ApplyTest::SetUp();
        // Neither the developer's desktop nor a running zrvmon may be touched.
        setenv("ZRV_POINTER_BACKEND", "none", 1);
        setenv("XDG_RUNTIME_DIR", home_->Root().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZRV_POINTER_BACKEND");
        unsetenv("XDG_RUNTIME_DIR");
        ApplyTest::TearDown();
    }

    ProgramResult ApplyAll() {
        return RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
    }

    StoreImage Store() {
        StoreImage image;
        RegistryStore registry(home_->Database());
        const std::vector<std::string> names = {
            "ZRVProfile1.pfd", "ZRVProfile2.pfd", "ZRVProfile3.pfd",        "ZRVProfile4.pfd",
            "ZRVProfile5.pfd", "allsettings.pfd", "ProfileSettingGroup.pfd"};
        for (const std::string& name : names) {
            const auto value = registry.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey, name);
            image["registry " + name] = value ? value->Data : std::vector<uint8_t>{};
        }
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(home_->Documents())) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                image["file " + entry.path().string()] =
                    std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
            }
        }
        return image;
    }
};

struct Fault {
    const char* name;
    // Sets the fault up before zrvctl starts (virtual mouse commands), or nothing.
    std::vector<std::string> setUp;
    bool killHalfway; // the server is killed once the Apply has sent a dozen commands
    int exitStatus;
    std::vector<std::string> messages; // all of them appear on stderr
    size_t failedCommands;             // lines of the command list marked failed
};

TEST_F(ZrvctlApplyFault, AFailingMouseIsReportedAndNothingStoredChanges) {
    const Fault faults[] = {
        {"one failing request",
         {"fail-next", "1", "5"},
         false,
         1,
         {MouseDidNotTakeAllSettingsText, "update-mark 0 (Input/output error)"},
         1},
        {"failing requests midway",
         {"fail-next", "3", "71", "12"},
         false,
         1,
         {MouseDidNotTakeAllSettingsText, "(Protocol error)"},
         3},
        {"answers slower than the deadline",
         {"delay", "1500"},
         false,
         1,
         {MouseStoppedAnsweringText, "nothing was sent after it"},
         1},
        {"unplugged halfway",
         {"unplug", "12"},
         false,
         2,
         {MouseDisconnectedText, "nothing was sent after it"},
         1},
        {"virtual mouse killed halfway",
         {"delay", "40"},
         true,
         2,
         {MouseDisconnectedText, "nothing was sent after it"},
         1},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        StopMouse();
        StartMouse();
        // A good Apply first: from then on the mouse and the store agree, so a second Apply
        // would store exactly the same bytes.
        const ProgramResult good = ApplyAll();
        ASSERT_EQ(good.exitStatus, 0) << good.err;
        const StoreImage before = Store();

        if (!fault.setUp.empty()) {
            ASSERT_EQ(Control(fault.setUp).exitStatus, 0);
        }
        const size_t logged = Log().size();
        const auto start = Clock::now();
        auto run = std::async(std::launch::async, [this] { return ApplyAll(); });
        if (fault.killHalfway) {
            // Killed once this Apply has sent a dozen commands.
            while (run.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready &&
                   Log().size() < logged + 12) {
            }
            mouse_->Kill();
        }
        const ProgramResult result = run.get();
        const auto took = Clock::now() - start;

        EXPECT_EQ(result.exitStatus, fault.exitStatus) << result.err;
        for (const std::string& message : fault.messages) {
            EXPECT_NE(result.err.find(message), std::string::npos) << message << "\n" << result.err;
        }
        size_t failed = 0;
        for (size_t at = result.out.find("  failed ("); at != std::string::npos;
             at = result.out.find("  failed (", at + 1)) {
            ++failed;
        }
        EXPECT_EQ(failed, fault.failedCommands) << result.out;
        // Not a measurement (speed is measured in bench/): a bound that only an Apply waiting
        // on the mouse without a deadline exceeds (67 s for answers after 2 s, before).
        EXPECT_LT(took, std::chrono::seconds(30));
        EXPECT_TRUE(Store() == before) << "a failing mouse changed the store";
    }
}

} // namespace
} // namespace zrv::testing
