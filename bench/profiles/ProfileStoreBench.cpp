// The profile store's two costly moments: a program starting on an existing store (the
// start-up sequence of TDM, database opening included) and a full save (the all-settings
// and group records and the five profiles, to the registry and to their files).
// Runs in a temporary home, so the user's settings are never touched.
#include "profiles/TDM.h"
#include "profiles/UserFolders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zrv-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path ConfigFile() const { return root_ / "config.ini"; }

private:
    std::filesystem::path root_;
};

std::unique_ptr<zrv::TDM> StartManager(const TemporaryHome& home) {
    return std::make_unique<zrv::TDM>(
        home.ConfigFile(), std::make_shared<zrv::RegistryStore>(zrv::RegistryDatabasePath()));
}

void SaveEverything(zrv::TDM& dm) {
    dm.SaveBackAllProfileSettingInfo();
    dm.SaveProfileGroupSettingInfoToRegistry();
    dm.SaveCurrentProfileInfoToRegistry();
    dm.SaveBackAllProfileInfo();
    dm.SaveBackAllProfileInfoToFile();
}

void BM_TdmStartUpOnExistingStore(benchmark::State& state) {
    TemporaryHome home;
    SaveEverything(*StartManager(home)); // every store exists from here on
    for (auto _ : state) {
        auto dm = StartManager(home);
        benchmark::DoNotOptimize(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount);
    }
}
BENCHMARK(BM_TdmStartUpOnExistingStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSave(benchmark::State& state) {
    TemporaryHome home;
    auto dm = StartManager(home);
    uint16_t speed = 0;
    for (auto _ : state) {
        dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = ++speed;
        SaveEverything(*dm);
    }
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
