// Apply of five changed profiles against the virtual mouse, next to the sum of the fixed
// pauses the sequence waits by design; the difference is what the saves, the encoders and
// the device calls cost. Prints medians over a few runs.
#include "ProgramRunner.h"

#include "app/ApplySequence.h"
#include "device/TuiHIDData.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// An odd count gives the sorted samples a true middle: with 7 runs, index 7 / 2 = 3 has three
// samples on either side.
constexpr int Runs = 7;
constexpr int ChangedProfiles = 5;

// The floating-point period keeps fractions that a cast to whole milliseconds would drop: 1500
// microseconds come out as 1.5.
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Returns at the first successful lookup, otherwise sleeps 25 ms and tries again; after 200
// attempts, at least 5 seconds, it gives up with false.
bool MouseAnswers(zrv::TuiHIDData& hid) {
    zrv::THIDDataParam vendor;
    vendor.UsageAndPage = zrv::VendorCollection;
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (hid.IsDeviceExist(vendor)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's final name over the six X characters in place, so the pattern
    // has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "zrv-bench-apply-XXXXXX").string();
    const fs::path home = mkdtemp(pattern.data());
    // These variables are set before the mouse process and the objects below exist, so whatever
    // reads them at start-up gets the private folder and socket, not the user's own.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", (home / "mouse.sock").c_str(), 1);

    zrv::testing::BackgroundProgram mouse =
        zrv::testing::StartProgram({zrv::testing::BuiltProgram("zrv-virtual-mouse"), "serve",
                                    "--state", (home / "mouse.state").string()});
    // Stays 1 on the failing paths and becomes 0 only once the figures are printed.
    int status = 1;
    {
        // The enclosing block destroys these objects before the mouse is stopped and their home
        // folder is deleted.
        zrv::TuiHIDData hid(std::vector<std::string>{});
        zrv::TDM dm(home / "config.ini");
        zrv::TuiMacroSetClass macros;
        macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
        zrv::ApplySequence apply(hid, dm, macros, nullptr, {});
        if (!MouseAnswers(hid)) {
            std::fprintf(stderr, "the virtual mouse does not answer\n");
        } else {
            std::vector<Clock::duration> samples;
            for (int run = 0; run < Runs; ++run) {
                // Profiles 0 to 4 are marked again before each run, outside the timed span, so the
                // marking is not part of the sample.
                for (int p = 0; p < ChangedProfiles; ++p) {
                    dm.SetProfileChanged(p, true);
                }
                const auto start = Clock::now();
                const zrv::ApplyResult result = apply.ApplySettings({}, false);
                samples.push_back(Clock::now() - start);
                if (result.profilesWritten.size() != ChangedProfiles) {
                    std::fprintf(stderr, "apply did not write five profiles\n");
                    break;
                }
            }
            if (samples.size() == Runs) {
                std::sort(samples.begin(), samples.end());
                const double median = Milliseconds(samples[Runs / 2]);
                const double pauses =
                    Milliseconds(zrv::ApplySequence::DesignedPauses(ChangedProfiles));
                std::printf("apply, %d changed profiles, median of %d: %.1f ms\n", ChangedProfiles,
                            Runs, median);
                std::printf("designed pauses:                         %.1f ms\n", pauses);
                // For example, a median of 640 ms against pauses of 600 ms prints 40.0.
                std::printf("overhead beyond the pauses:              %.1f ms\n", median - pauses);
                // The saves alone: with the mouse gone Apply ends after them.
                zrv::testing::RunProgram(
                    {zrv::testing::BuiltProgram("zrv-virtual-mouse"), "unplug"});
                std::vector<Clock::duration> saves;
                for (int run = 0; run < Runs; ++run) {
                    const auto start = Clock::now();
                    apply.ApplySettings({}, false);
                    saves.push_back(Clock::now() - start);
                }
                std::sort(saves.begin(), saves.end());
                std::printf("of which the saves (profiles, macros):   %.1f ms\n",
                            Milliseconds(saves[Runs / 2]));
                status = 0;
            }
        }
    }
    // The mouse ends before its folder goes, since its state file lies in there.
    zrv::testing::StopProgram(mouse);
    // With an error code remove_all reports a failure without throwing, so a failed cleanup leaves
    // the exit status as it was.
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return status;
}
