// The store under a crashing writer and under two programs at once. Every value written
// here is a pattern that names its own writer and version, so a reader can tell a whole
// value from a torn one byte for byte.
#include "profiles/AtomicFile.h"
#include "profiles/TDM.h"
#include "profiles/UserFolders.h"

#include "TestHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

using namespace zrv;
using zrv::testing::DefaultProfileKey;
using zrv::testing::TestHome;

namespace {

// bytes 0..3: version, 4..7: slot, then a sequence that depends on both.
void FillPattern(uint8_t* bytes, size_t size, uint32_t slot, uint32_t version) {
    std::memcpy(bytes, &version, 4);
    std::memcpy(bytes + 4, &slot, 4);
    for (size_t k = 8; k < size; ++k) {
        bytes[k] = static_cast<uint8_t>(version * 131 + k * 7 + slot * 17);
    }
}

// True when `bytes` is exactly the pattern of the slot for the version it names.
bool IsWholePattern(const std::vector<uint8_t>& bytes, size_t size, uint32_t slot) {
    if (bytes.size() != size || size < 8) {
        return false;
    }
    uint32_t version;
    uint32_t storedSlot;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&storedSlot, bytes.data() + 4, 4);
    if (storedSlot != slot) {
        return false;
    }
    for (size_t k = 8; k < size; ++k) {
        if (bytes[k] != static_cast<uint8_t>(version * 131 + k * 7 + slot * 17)) {
            return false;
        }
    }
    return true;
}

constexpr size_t AllSettingsPatternBytes = offsetof(TALLGAMESINFO, CurrentGame);

// One round of saving: the five profiles (registry and files), the group record (the macro
// folder texts carry the pattern) and the all-settings record.
void SaveRound(TDM& dm, uint32_t version) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    for (int index = 0; index < ProfileCount; ++index) {
        FillPattern(reinterpret_cast<uint8_t*>(profile.get()), sizeof *profile, index, version);
        dm.SaveBackToProfileInfo(*profile, index);
    }
    dm.SaveBackAllProfileInfoToRegistry();
    dm.SaveBackAllProfileInfoToFile();
    for (int index = 0; index < ProfileCount; ++index) {
        auto& folder = dm.FProfileSettingGroup.ProfileSettingList[index].MacroFolder;
        FillPattern(reinterpret_cast<uint8_t*>(folder), sizeof folder, 100 + index, version);
    }
    dm.SaveProfileGroupSettingInfoToRegistry();
    FillPattern(reinterpret_cast<uint8_t*>(&dm.FAllProfileSettingInfo), AllSettingsPatternBytes,
                200, version);
    dm.SaveBackAllProfileSettingInfo();
}

class StoreRobustnessTest : public ::testing::Test {
protected:
    TestHome home;

    std::vector<uint8_t> StoredValue(RegistryStore& store, const std::string& name) {
        auto value = store.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey, name);
        return value ? value->Data : std::vector<uint8_t>{};
    }

    // Every stored value and every profile file is one whole version.
    void ExpectOnlyWholeVersions(const TProfileSettingGroup& base) {
        RegistryStore store(home.Database());
        ASSERT_TRUE(store.IsOpen());
        for (int index = 0; index < ProfileCount; ++index) {
            const std::string name = "ZRVProfile" + std::to_string(index + 1) + ".pfd";
            EXPECT_TRUE(IsWholePattern(StoredValue(store, name), sizeof(TMouseProfileInfo), index))
                << name;
            EXPECT_TRUE(IsWholePattern(ReadWholeFile(home.ProfileFolder() / name),
                                       sizeof(TMouseProfileInfo), index))
                << "file " << name;
        }
        const auto group = StoredValue(store, ProfileSettingGroupValueName);
        ASSERT_EQ(group.size(), sizeof(TProfileSettingGroup));
        alignas(8) TProfileSettingGroup stored;
        std::memcpy(&stored, group.data(), sizeof stored);
        uint32_t version;
        std::memcpy(&version, stored.ProfileSettingList[0].MacroFolder, 4);
        alignas(8) TProfileSettingGroup expected = base;
        for (int index = 0; index < ProfileCount; ++index) {
            auto& folder = expected.ProfileSettingList[index].MacroFolder;
            FillPattern(reinterpret_cast<uint8_t*>(folder), sizeof folder, 100 + index, version);
        }
        EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << "group record";
        const auto all = StoredValue(store, AllSettingsValueName);
        ASSERT_EQ(all.size(), sizeof(TALLGAMESINFO));
        EXPECT_TRUE(
            IsWholePattern(std::vector<uint8_t>(all.begin(), all.begin() + AllSettingsPatternBytes),
                           AllSettingsPatternBytes, 200));
    }
};

// Runs `work` in a child process that ends with its result as exit status.
template <typename Work> pid_t StartChild(Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = work();
        } catch (...) {
            status = 3;
        }
        _exit(status);
    }
    return pid;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(StoreRobustnessTest, KilledWriterLeavesOnlyWholeOldOrNewVersions) {
    alignas(8) TProfileSettingGroup base;
    {
        TDM dm(home.ConfigFile(), std::make_shared<RegistryStore>(home.Database()));
        base = dm.FProfileSettingGroup;
        SaveRound(dm, 1);
    }
    std::mt19937 random(20261213);
    constexpr int Kills = 16;
    for (int round = 0; round < Kills; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = StartChild([&] {
            close(started[0]);
            TDM dm(home.ConfigFile(), std::make_shared<RegistryStore>(RegistryDatabasePath()));
            const char ready = 'S';
            (void)!write(started[1], &ready, 1);
            for (uint32_t version = 1000u * (round + 1);; ++version) {
                SaveRound(dm, version);
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        close(started[1]);
        // Most kills land somewhere in the saving loop, some during start-up.
        const bool duringStartUp = round % 5 == 0;
        if (!duringStartUp) {
            char ready = 0;
            ASSERT_EQ(read(started[0], &ready, 1), 1) << "the writer did not start";
        }
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 120000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
        ExpectOnlyWholeVersions(base);
        if (HasFailure()) {
            FAIL() << "torn value after kill " << round;
        }
    }
    // The store still opens normally: nothing was moved aside as broken.
    for (const auto& entry : std::filesystem::directory_iterator(home.Database().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos);
    }
}

TEST_F(StoreRobustnessTest, TwoProgramsSavingAndLoadingNeverSeeATornValue) {
    constexpr int Rounds = 50;
    const std::string sharedFile = (home.Root() / "shared.pfd").string();
    auto writerAndReader = [&](uint32_t writer) {
        return [&, writer] {
            // Both start on the same empty home at once, as the two programs may.
            TDM dm(home.ConfigFile(), std::make_shared<RegistryStore>(RegistryDatabasePath()));
            TuiProfile value;
            value.SetRegistry(std::make_shared<RegistryStore>(RegistryDatabasePath()));
            value.SetRootKey(HKEY_CURRENT_USER);
            value.SetKeyPath(DefaultProfileKey);
            value.SetFileName("Shared.pfd");
            std::vector<uint8_t> bytes(32 * 1024); // spans many database pages and writes
            for (uint32_t round = 0; round < Rounds; ++round) {
                FillPattern(bytes.data(), bytes.size(), 0, writer * 100000 + round);
                value.Stream() = bytes;
                if (!value.SaveStreamToRegistry() || !value.SaveStreamToFile(sharedFile)) {
                    return 2;
                }
                if (!value.LoadStreamFromRegistry() ||
                    !IsWholePattern(value.Stream(), bytes.size(), 0)) {
                    return 1;
                }
                if (!value.LoadStreamFromFile(sharedFile) ||
                    !IsWholePattern(value.Stream(), bytes.size(), 0)) {
                    return 1;
                }
            }
            return 0;
        };
    };
    const pid_t first = StartChild(writerAndReader(1));
    const pid_t second = StartChild(writerAndReader(2));
    EXPECT_EQ(ExitStatus(first), 0);
    EXPECT_EQ(ExitStatus(second), 0);
}
