// Apply of five changed profiles, in this process, through the virtual transport (against a
// zrv-virtual-mouse) and through the hidraw transport (against the mouse of the umockdev test
// bed), with the cost beyond the designed pauses split by where it goes: the saves (until
// Apply says they are done), the enumerations and the other transport calls (timed by a
// transport that wraps the real one), and the rest (encoding, bookkeeping, and the pauses
// waking up late on a busy machine: six sleeps alone are timed beside it). Prints medians.
#include "HidrawTestBed.h"
#include "UmockdevPreload.h"
#include "VirtualMouseProcess.h"

#include "app/ApplySequence.h"
#include "device/DevicePause.h"
#include "device/HidrawTransport.h"
#include "device/TuiHIDData.h"
#include "device/VirtualTransport.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 9;
constexpr int ChangedProfiles = 5;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Forwards every call to the real transport and adds up the time spent in it.
class TimedTransport : public zrv::HidTransport {
public:
    explicit TimedTransport(std::unique_ptr<zrv::HidTransport> inner) : inner_(std::move(inner)) {}
    const char* Name() const override { return inner_->Name(); }
    uint32_t Enumerate(std::vector<zrv::HidInterfaceInfo>& interfaces) override {
        ++enumerations;
        return Timed(enumerating, [&] { return inner_->Enumerate(interfaces); });
    }
    uint32_t SetFeature(const zrv::HidInterfaceInfo& device,
                        std::span<const uint8_t> report) override {
        ++calls;
        return Timed(calling, [&] { return inner_->SetFeature(device, report); });
    }
    uint32_t GetFeature(const zrv::HidInterfaceInfo& device, std::span<uint8_t> report) override {
        ++calls;
        return Timed(calling, [&] { return inner_->GetFeature(device, report); });
    }
    uint32_t WriteOutput(const zrv::HidInterfaceInfo& device,
                         std::span<const uint8_t> report) override {
        return inner_->WriteOutput(device, report);
    }
    std::unique_ptr<zrv::HidInputStream> OpenInput(const zrv::HidInterfaceInfo& device,
                                                   uint32_t& result) override {
        return inner_->OpenInput(device, result);
    }
    std::unique_ptr<zrv::HidEventSource> OpenEventSource(uint32_t& result) override {
        return inner_->OpenEventSource(result);
    }
    uint32_t CheckAccess(const zrv::HidInterfaceInfo& device) override {
        return inner_->CheckAccess(device);
    }
    void CloseDevices() override { inner_->CloseDevices(); }

    void Reset() {
        enumerating = calling = {};
        enumerations = calls = 0;
    }
    Clock::duration enumerating{};
    Clock::duration calling{};
    int enumerations = 0;
    int calls = 0;

private:
    template <typename Call> uint32_t Timed(Clock::duration& sum, Call call) {
        const auto start = Clock::now();
        const uint32_t result = call();
        sum += Clock::now() - start;
        return result;
    }
    std::unique_ptr<zrv::HidTransport> inner_;
};

struct Sample {
    double overhead = 0; // beyond the designed pauses
    double saves = 0;
    double enumerating = 0;
    double calling = 0;
    double rest = 0;
    double oversleep = 0; // six 100 ms sleeps alone, beyond 600 ms: the machine's wake-up lag
    double enumerations = 0;
    double calls = 0;
};

// How much later than asked six 100 ms sleeps end on this machine now: the part of the
// overhead that is the pauses waking up late, not the work of Apply.
double Oversleep() {
    const auto start = Clock::now();
    auto deadline = start;
    for (int pause = 0; pause < ChangedProfiles + 1; ++pause) {
        deadline = Clock::now() + zrv::DeviceCommandPause;
        std::this_thread::sleep_until(deadline);
    }
    return Ms(Clock::now() - start) - Ms(zrv::DeviceCommandPause * (ChangedProfiles + 1));
}

double Median(std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& each : samples) {
        values.push_back(each.*field);
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Five changed profiles applied Runs times from a fresh home; false when Apply failed.
bool MeasureApply(const char* name, std::unique_ptr<zrv::HidTransport> transport) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "zrv-bench-apply-XXXXXX").string();
    const fs::path home = ::mkdtemp(pattern.data());
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    auto timedOwner = std::make_unique<TimedTransport>(std::move(transport));
    TimedTransport& timed = *timedOwner;
    bool ok = true;
    std::vector<Sample> samples;
    {
        zrv::TuiHIDData hid(std::vector<std::string>{}, std::move(timedOwner));
        zrv::TDM dm(home / "config.ini");
        zrv::TuiMacroSetClass macros;
        macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
        Clock::time_point saved;
        zrv::ApplyHooks hooks;
        hooks.onSaved = [&] { saved = Clock::now(); };
        zrv::ApplySequence apply(hid, dm, macros, nullptr, hooks);
        const double pauses = Ms(zrv::ApplySequence::DesignedPauses(ChangedProfiles));
        for (int run = 0; run < Runs + 1 && ok; ++run) {
            for (int p = 0; p < ChangedProfiles; ++p) {
                dm.SetProfileChanged(p, true);
            }
            // Each run changes the current profile, so its file has new bytes to save.
            dm.FCurrentProfileInfo.ConfigInfo.ReportRate = run % 2 == 0 ? 500 : 1000;
            timed.Reset();
            const auto start = Clock::now();
            const zrv::ApplyResult result = apply.ApplySettings({}, false);
            const auto end = Clock::now();
            if (result.status != zrv::ApplyStatus::Written ||
                result.profilesWritten.size() != ChangedProfiles) {
                std::fprintf(stderr, "%s: apply did not write five profiles: %s\n", name,
                             result.message.c_str());
                ok = false;
            }
            if (run == 0) {
                continue; // the first run opens what later runs find open
            }
            Sample sample;
            sample.overhead = Ms(end - start) - pauses;
            sample.saves = Ms(saved - start);
            sample.enumerating = Ms(timed.enumerating);
            sample.calling = Ms(timed.calling);
            sample.rest = sample.overhead - sample.saves - sample.enumerating - sample.calling;
            sample.oversleep = Oversleep();
            sample.enumerations = timed.enumerations;
            sample.calls = timed.calls;
            samples.push_back(sample);
        }
    }
    if (ok) {
        std::printf("%s: apply of %d changed profiles, median of %d, beyond the pauses: %.2f ms\n",
                    name, ChangedProfiles, Runs, Median(samples, &Sample::overhead));
        std::printf("  saves (profiles, registry, macros):         %7.2f ms\n",
                    Median(samples, &Sample::saves));
        std::printf("  enumerations (%2.0f per apply):               %7.2f ms\n",
                    Median(samples, &Sample::enumerations), Median(samples, &Sample::enumerating));
        std::printf("  feature calls (%2.0f per apply, transport):   %7.2f ms\n",
                    Median(samples, &Sample::calls), Median(samples, &Sample::calling));
        std::printf("  the rest (encoding, pauses waking late):    %7.2f ms\n",
                    Median(samples, &Sample::rest));
        std::printf("  (six 100 ms sleeps alone end late by        %7.2f ms)\n",
                    Median(samples, &Sample::oversleep));
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return ok;
}

} // namespace

int main(int, char** argv) {
    zrv::testing::EnsureUmockdevPreload(argv);
    zrv::testing::HidrawTestBed bed;
    zrv::testing::VirtualMouseProcess mouse;
    if (!mouse.Started()) {
        std::fprintf(stderr, "cannot start zrv-virtual-mouse\n");
        return 1;
    }
    const bool virtualOk = MeasureApply(
        "virtual transport", std::make_unique<zrv::VirtualTransport>(mouse.SocketPath()));
    const bool hidrawOk =
        MeasureApply("hidraw (test bed)", std::make_unique<zrv::HidrawTransport>());
    return virtualOk && hidrawOk ? 0 : 1;
}
