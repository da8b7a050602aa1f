// Time of one block-read exchange through TuiHIDData and the virtual transport: the request
// as a set-feature, the answer as a get-feature, each enumerating the interfaces afresh.
#include "VirtualMouseProcess.h"

#include "device/TuiHIDData.h"
#include "device/VirtualTransport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The 15 bytes after the report id and the id itself make up the 16 of DATASIZE, so the resize has
// to stay in step with it. A list of 7 bytes gets 8 zeros; one longer than 15 would be cut.
zrv::THIDDataParam Report(std::vector<uint8_t> afterId) {
    zrv::THIDDataParam param;
    param.UsageAndPage = zrv::VendorCollection;
    param.Data.ReportID = 2;
    param.Data.DATASIZE = 16;
    afterId.resize(15, 0);
    param.Data.DATAReally = std::move(afterId);
    return param;
}

} // namespace

int main() {
    zrv::testing::VirtualMouseProcess mouse;
    if (!mouse.Started()) {
        std::fprintf(stderr, "cannot start zrv-virtual-mouse\n");
        return 1;
    }
    zrv::TuiHIDData hid({}, std::make_unique<zrv::VirtualTransport>(mouse.SocketPath()));
    constexpr int Rounds = 2000;
    std::vector<double> micros;
    micros.reserve(Rounds);
    // Runs 2100 exchanges and drops the first 100, which leaves exactly the 2000 samples reserved
    // above.
    for (int round = 0; round < Rounds + 100; ++round) {
        // Both reports are built anew before the clock starts, so their allocations stay out of
        // the figure and no round sees bytes left by the one before.
        zrv::THIDDataParam request = Report({3, 67, 0, 1, 0, 0xFA, 0xFA});
        zrv::THIDDataParam answer = Report({3, 67, 0, 1, 0, 0xFA, 0xFA, 0xFA});
        const auto start = std::chrono::steady_clock::now();
        // The get runs only after the set has returned 0, which keeps request and answer in order.
        if (hid.HidFindAndSetFeatureReport(request) != 0 ||
            hid.HidFindAndGetFeatureReport(answer) != 0) {
            std::fprintf(stderr, "feature call failed\n");
            return 1;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (round >= 100) { // the first rounds warm caches up
            micros.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double each : micros) {
        sum += each;
    }
    // The indexes rely on the sort above: with 2000 samples the median is micros[1000] and p99 is
    // micros[1980].
    std::printf("feature round trip (set + get, virtual transport): mean %.1f us, median %.1f us, "
                "p99 %.1f us over %d rounds\n",
                sum / micros.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100],
                Rounds);
    return 0;
}
