// Microphone mute speed against a real PulseAudio server with a null source: how long the
// caller is held by a toggle call, and how long until the source's mute state has changed.
// Prints medians over 50 toggles.
#include "PulseServer.h"
#include "platform/Microphone.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Toggles = 50;

double MedianMicroseconds(std::vector<Clock::duration> samples) {
    std::sort(samples.begin(), samples.end());
    const auto middle = samples[samples.size() / 2];
    return std::chrono::duration<double, std::micro>(middle).count();
}

} // namespace

int main() {
    const auto home = std::filesystem::temp_directory_path() / "zrv-bench-home";
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

    zrv::testing::PulseServer server;
    if (!server.running()) {
        std::cerr << "the PulseAudio server did not start:\n"
                  << std::ifstream(server.logFile()).rdbuf();
        return 1;
    }
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    zrv::testing::PulseClient watcher(server.address());
    const std::string source = zrv::testing::PulseServer::SourceName;
    if (!watcher.ready() || !watcher.setSourceMuted(source, false)) {
        std::cerr << "cannot reach the PulseAudio server\n";
        return 1;
    }

    zrv::Microphone microphone;
    microphone.ToggleMute().get(); // first use connects; measured toggles reuse the connection
    bool muted = true;
    std::vector<Clock::duration> callTimes, changeTimes;
    for (int i = 0; i < Toggles; ++i) {
        const auto start = Clock::now();
        auto outcome = microphone.ToggleMute();
        callTimes.push_back(Clock::now() - start);
        // Watch the server until the state flips (each look is one round trip).
        const auto giveUp = start + std::chrono::seconds(5);
        while (watcher.sourceMuted(source) == muted && Clock::now() < giveUp) {
        }
        changeTimes.push_back(Clock::now() - start);
        if (outcome.get() != zrv::MuteToggle::PulseToggled) {
            std::cerr << "toggle " << i << " did not reach the server\n";
            return 1;
        }
        muted = !muted;
    }
    std::printf("microphone toggle, median of %d: caller held %.1f us, source mute changed after "
                "%.1f us\n",
                Toggles, MedianMicroseconds(callTimes), MedianMicroseconds(changeTimes));
    std::filesystem::remove_all(home);
    return 0;
}
