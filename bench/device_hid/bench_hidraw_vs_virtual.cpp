// The hidraw transport under the umockdev test bed beside the virtual transport, in one run:
// one block-read exchange (set-feature request, get-feature answer) through TuiHIDData, and a
// full Apply of all five profiles (zrvctl apply --all, from fresh factory profiles). Both
// transports are answered by the same firmware model: the virtual mouse's.
#include "HidrawTestBed.h"
#include "ProgramRunner.h"
#include "UmockdevPreload.h"
#include "VirtualMouseProcess.h"

#include "device/HidrawTransport.h"
#include "device/TuiHIDData.h"
#include "device/VirtualTransport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Pads the bytes after the report id to 15, which with the id gives the 16 of DATASIZE; a longer
// list would be cut to fit.
zrv::THIDDataParam Report(std::vector<uint8_t> afterId) {
    zrv::THIDDataParam param;
    param.UsageAndPage = zrv::VendorCollection;
    param.Data.ReportID = 2;
    param.Data.DATASIZE = 16;
    afterId.resize(15, 0);
    param.Data.DATAReally = std::move(afterId);
    return param;
}

// Takes the values by copy, so sorting leaves the caller's order alone. They must not be empty, as
// the mean divides by their number and the median reads an element. With 500 values the median is
// values[250] and p95 is values[475]; with 3 they are values[1] and values[2], so p95 is then
// simply the slowest run.
void Print(const char* what, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double each : values) {
        sum += each;
    }
    std::printf("%-44s mean %9.1f %s, median %9.1f %s, p95 %9.1f %s (%zu runs)\n", what,
                sum / values.size(), unit, values[values.size() / 2], unit,
                values[values.size() * 95 / 100], unit, values.size());
}

// Makes rounds + 20 exchanges and appends one sample for each of the last rounds of them. The
// first call that returns nonzero ends it with false, with the samples taken so far left in
// micros.
bool RoundTrips(zrv::TuiHIDData& hid, int rounds, std::vector<double>& micros) {
    for (int round = 0; round < rounds + 20; ++round) {
        zrv::THIDDataParam request = Report({3, 67, 0, 1, 0, 0xFA, 0xFA});
        zrv::THIDDataParam answer = Report({3, 67, 0, 1, 0, 0xFA, 0xFA, 0xFA});
        const auto start = Clock::now();
        if (hid.HidFindAndSetFeatureReport(request) != 0 ||
            hid.HidFindAndGetFeatureReport(answer) != 0) {
            return false;
        }
        if (round >= 20) { // the first rounds warm caches up
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    return true;
}

// zrvctl apply --all from a fresh home; milliseconds, or a negative value on failure.
double TimedApply(const std::vector<std::string>& extraEnvironment) {
    // mkdtemp writes the final name over the X characters in place, so it needs this writable
    // string rather than a temporary.
    std::string pattern = (std::filesystem::temp_directory_path() / "zrv-bench-XXXXXX").string();
    const std::filesystem::path home = ::mkdtemp(pattern.data());
    // Home, configuration, documents and runtime folders all point into the new folder, so one
    // run's files cannot carry over to the next. The caller's entries, which choose the transport,
    // come last.
    std::vector<std::string> environment = {
        "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DOCUMENTS_DIR=" + (home / "Documents").string(), "XDG_RUNTIME_DIR=" + home.string(),
        "ZRV_POINTER_BACKEND=none"};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The clock covers the whole zrvctl run, program start included, but neither the making of the
    // folder nor its removal.
    const auto start = Clock::now();
    const zrv::testing::ProgramResult result = zrv::testing::RunProgram(
        {zrv::testing::BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"}, environment);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Done before the exit status is looked at, so a failed run leaves no folder behind either.
    std::filesystem::remove_all(home);
    if (result.exitStatus != 0) {
        std::fprintf(stderr, "zrvctl apply failed: %s\n", result.err.c_str());
        return -1;
    }
    return ms;
}

} // namespace

int main(int, char** argv) {
    zrv::testing::EnsureUmockdevPreload(argv);
    constexpr int Rounds = 500;
    constexpr int Applies = 3;

    zrv::testing::HidrawTestBed bed;
    zrv::testing::VirtualMouseProcess mouse;
    if (!mouse.Started()) {
        std::fprintf(stderr, "cannot start zrv-virtual-mouse\n");
        return 1;
    }

    std::vector<double> hidrawMicros;
    std::vector<double> virtualMicros;
    zrv::TuiHIDData hidraw({}, std::make_unique<zrv::HidrawTransport>());
    zrv::TuiHIDData virtualHid({}, std::make_unique<zrv::VirtualTransport>(mouse.SocketPath()));
    // All hidraw rounds come first, then all virtual ones; if hidraw fails, the virtual transport
    // is not tried.
    if (!RoundTrips(hidraw, Rounds, hidrawMicros) ||
        !RoundTrips(virtualHid, Rounds, virtualMicros)) {
        std::fprintf(stderr, "feature call failed\n");
        return 1;
    }
    Print("feature round trip, hidraw (test bed):", hidrawMicros, "us");
    Print("feature round trip, virtual transport:", virtualMicros, "us");

    std::vector<double> hidrawApply;
    std::vector<double> virtualApply;
    // The transports take turns within each run, so a slow change in the machine's load falls on
    // both rather than on one.
    for (int run = 0; run < Applies; ++run) {
        hidrawApply.push_back(TimedApply({"ZRV_HID_TRANSPORT=hidraw"}));
        // The socket path leads the child program to the same mouse process that answered the
        // round trips above.
        virtualApply.push_back(
            TimedApply({"ZRV_HID_TRANSPORT=virtual",
                        "ZRV_VIRTUAL_MOUSE_SOCKET=" + mouse.SocketPath().string()}));
        // The negative mark of a failed run is caught here, before it could enter the mean and
        // median below.
        if (hidrawApply.back() < 0 || virtualApply.back() < 0) {
            return 1;
        }
    }
    Print("apply --all (5 profiles), hidraw (test bed):", hidrawApply, "ms");
    Print("apply --all (5 profiles), virtual transport:", virtualApply, "ms");
    return 0;
}
