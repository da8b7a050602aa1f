// zrvmon as a program on a private Xvfb, with the virtual mouse attached and a private
// PulseAudio server:
//   (a) CPU time and context switches of the whole process while it idles for 10 s reading
//       the mouse (the aim: no periodic wake-ups at all);
//   (b) resident memory once it reads the mouse, beside a bare Qt tray program
//       (bench_bare_tray: an icon, a menu, a hidden window) in the same display and
//       environment, as a ratio (median of the rounds);
//   (c) time from the mouse's press of the mute button to the source's mute change, median
//       over 50 presses; the benchmark sends each press to the virtual mouse itself over
//       one lasting connection, so no program start is in the figure.
//   bench_monitor [ROUNDS] [ZRVMON...]
// ROUNDS (default 5) is for (b); further arguments are zrvmon programs measured side by
// side (each in its own program folder), default the one built here.
#include "Descendants.h"
#include "ProcessFigures.h"
#include "ProgramRunner.h"
#include "PulseServer.h"
#include "XvfbServer.h"

#include "common/FunctionTable.h"
#include "device/VirtualMouseProtocol.h"
#include "device/VirtualMouseSocket.h"
#include "input/PredefinedKeys.h"
#include "profiles/TDM.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using zrv::testing::BuiltProgram;
using zrv::testing::RunProgram;
using Environment = std::map<std::string, std::string>;

constexpr int MuteButton = 4;
constexpr int Presses = 50;
constexpr auto IdleSpan = 10s;
constexpr auto Settle = 500ms;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

template <typename T> T Median(std::vector<T> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Button 4 of profile 1 becomes the microphone-mute entry, in the store and in the mouse.
bool PrepareMuteButton(const fs::path& configFile) {
    {
        zrv::TDM store(configFile);
        zrv::TBUTTONFUNCINFO& mute =
            store.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[MuteButton];
        mute.FunctionRowIndex = zrv::MicrophoneMuteRow;
        mute.FunctionClass = zrv::FunctionClassHostNotify;
        mute.FunctionCode = zrv::FunctionCodeHostNotify;
        mute.MenuItemID = zrv::MicrophoneMuteMenuID;
        const auto mask = zrv::GetNotifyMask(MuteButton);
        std::copy(mask.begin(), mask.end(), mute.NotifyMask);
        store.SaveCurrentProfileInfoToRegistry();
        store.SaveCurrentProfileInfoToFile();
    }
    const auto apply = RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"});
    if (apply.exitStatus != 0)
        std::cerr << "zrvctl apply failed: " << apply.err;
    return apply.exitStatus == 0;
}

bool WaitForLine(const std::string& file, const std::string& text, Clock::duration limit) {
    const auto giveUp = Clock::now() + limit;
    while (Clock::now() < giveUp) {
        std::ifstream log(file);
        std::stringstream content;
        content << log.rdbuf();
        if (content.str().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// A program started for a measurement, ended with the object.
struct Started {
    pid_t pid = -1;
    std::string log;
    ~Started() { zrv::bench::End(pid); }
};

// zrvmon, once it reads the mouse; pid -1 (and its log on stderr) when it does not.
void StartMonitor(Started& monitor, const std::string& program, Environment environment) {
    environment["ZRV_DEBUG"] = "1";
    fs::remove(monitor.log);
    monitor.pid = zrv::bench::Spawn({program}, environment, monitor.log);
    if (!WaitForLine(monitor.log, "monitor: reading 1 interface(s)", 15s)) {
        std::cerr << program << " does not read the mouse; its log:\n"
                  << std::ifstream(monitor.log).rdbuf();
        zrv::bench::End(monitor.pid);
        monitor.pid = -1;
    }
}

void StartBareTray(Started& tray, const std::string& icon, const Environment& environment) {
    fs::remove(tray.log);
    tray.pid = zrv::bench::Spawn({(fs::path(ZRV_BENCH_DIR) / "bench_bare_tray").string(), icon},
                                 environment, tray.log);
    if (!WaitForLine(tray.log, "ready", 15s)) {
        zrv::bench::End(tray.pid);
        tray.pid = -1;
    }
}

// Idles for IdleSpan and prints what the monitor used meanwhile, per thread too.
void MeasureIdle(pid_t monitor, const char* title) {
    const auto before = zrv::bench::ReadProcessFigures(monitor);
    std::this_thread::sleep_for(IdleSpan);
    const auto after = zrv::bench::ReadProcessFigures(monitor);
    std::printf(
        "%s, idle %lld s: CPU %.3f s, context switches %lld\n", title,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(IdleSpan).count()),
        after.cpuSeconds - before.cpuSeconds, after.TotalSwitches() - before.TotalSwitches());
    for (const auto& thread : after.threads) {
        long long earlier = 0;
        for (const auto& old : before.threads) {
            if (old.name == thread.name)
                earlier = old.voluntary + old.involuntary;
        }
        std::printf("    %-28s %lld\n", thread.name.c_str(),
                    thread.voluntary + thread.involuntary - earlier);
    }
}

struct Memory {
    std::vector<long long> total, anonymous, files;
    void Add(const zrv::bench::ProcessFigures& figures) {
        total.push_back(figures.residentKiB);
        anonymous.push_back(figures.residentAnonKiB);
        files.push_back(figures.residentFileKiB);
    }
};

void PrintMemory(const std::string& name, const Memory& memory, const Memory& bare) {
    const double ratio =
        static_cast<double>(Median(memory.total)) / static_cast<double>(Median(bare.total));
    std::printf("    %-48s %7lld KiB (private %6lld, files %6lld)  bare tray %7lld KiB  %5.2fx\n",
                name.c_str(), Median(memory.total), Median(memory.anonymous), Median(memory.files),
                Median(bare.total), ratio);
}

// (b): each round starts every monitor and the bare tray in turn, one at a time.
bool MeasureMemory(const std::vector<std::string>& programs, const Environment& environment,
                   const fs::path& folder, int rounds) {
    const std::string icon = (fs::path(ZRV_BIN_DIR) / "images/0409/icons/logo.ico").string();
    std::vector<Memory> monitors(programs.size());
    Memory bare;
    for (int round = 0; round < rounds; ++round) {
        for (size_t p = 0; p < programs.size(); ++p) {
            Started monitor{-1, (folder / "zrvmon.log").string()};
            StartMonitor(monitor, programs[p], environment);
            if (monitor.pid < 0)
                return false;
            std::this_thread::sleep_for(Settle);
            monitors[p].Add(zrv::bench::ReadProcessFigures(monitor.pid));
        }
        Started tray{-1, (folder / "tray.log").string()};
        StartBareTray(tray, icon, environment);
        if (tray.pid < 0) {
            std::cerr << "the bare tray program did not start\n";
            return false;
        }
        std::this_thread::sleep_for(Settle);
        bare.Add(zrv::bench::ReadProcessFigures(tray.pid));
    }
    std::printf("(b) resident memory once reading the mouse, median of %d rounds:\n", rounds);
    for (size_t p = 0; p < programs.size(); ++p)
        PrintMemory(programs[p], monitors[p], bare);
    return true;
}

// One lasting connection to the virtual mouse, which presses its buttons on request.
class MouseControl {
public:
    explicit MouseControl(const fs::path& socket) {
        int error = 0;
        fd_ = zrv::vmouse::Connect(socket, 5000, error);
    }
    ~MouseControl() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Press(int button) {
        std::vector<uint8_t> answer;
        const zrv::vmouse::FrameWriter request =
            zrv::vmouse::FrameWriter(zrv::vmouse::Message::Press).U32(button);
        if (fd_ < 0 || zrv::vmouse::SendFrame(fd_, request.Body()) != 0 ||
            zrv::vmouse::ReceiveFrame(fd_, answer) != 0)
            return false;
        zrv::vmouse::FrameReader reader(answer);
        return reader.Type() == zrv::vmouse::Message::Result && reader.U32() == 0;
    }

private:
    int fd_ = -1;
};

// (a) and (c) for one monitor.
bool MeasureIdleAndMute(const std::string& program, const Environment& environment,
                        const fs::path& folder, zrv::testing::PulseServer& pulse) {
    std::printf("%s:\n", program.c_str());
    Started monitor{-1, (folder / "zrvmon.log").string()};
    StartMonitor(monitor, program, environment);
    if (monitor.pid < 0)
        return false;
    std::this_thread::sleep_for(Settle);
    MeasureIdle(monitor.pid, "(a) reading the mouse");

    zrv::testing::PulseClient watcher(pulse.address());
    const std::string source = zrv::testing::PulseServer::SourceName;
    if (!watcher.ready() || !watcher.setSourceMuted(source, false)) {
        std::cerr << "cannot reach the PulseAudio server\n";
        return false;
    }
    MouseControl mouse(folder / "mouse.sock");
    bool muted = false;
    std::vector<Clock::duration> changeTimes;
    for (int press = 0; press < Presses; ++press) {
        const auto start = Clock::now();
        if (!mouse.Press(MuteButton)) {
            std::cerr << "press " << press << ": the virtual mouse did not take it\n";
            return false;
        }
        const auto giveUp = start + 5s;
        while (watcher.sourceMuted(source) == muted && Clock::now() < giveUp) {
        }
        if (Clock::now() >= giveUp) {
            std::cerr << "press " << press << ": the mute state did not change\n";
            return false;
        }
        changeTimes.push_back(Clock::now() - start);
        muted = !muted;
    }
    std::printf("(c) press of the mute button to the source's change: median %.2f ms, first "
                "press %.2f ms (%d presses)\n",
                Milliseconds(Median(changeTimes)), Milliseconds(changeTimes.front()), Presses);
    MeasureIdle(monitor.pid, "(a) again, with the sound server connection of the presses");
    return true;
}

struct Folder {
    fs::path path;
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

int Run(zrv::testing::PulseServer& pulse, const std::vector<std::string>& programs, int rounds) {
    char pattern[] = "/tmp/zrv-bench-monitor-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const Folder scratch{pattern};
    const fs::path folder = scratch.path;
    zrvtest::XvfbServer display("1280x1024x24");
    if (display.display().empty()) {
        std::cerr << "Xvfb did not start\n";
        return 1;
    }
    // The benchmark's own environment is the programs' too (zrvctl, the mouse, the monitors).
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", (folder / "mouse.sock").c_str(), 1);

    Started mouse{zrv::bench::Spawn({BuiltProgram("zrv-virtual-mouse"), "serve", "--state",
                                     (folder / "mouse.state").string()},
                                    zrv::bench::CurrentEnvironment()),
                  {}};
    const auto mouseGiveUp = Clock::now() + 5s;
    while (RunProgram({BuiltProgram("zrv-virtual-mouse"), "log"}).exitStatus != 0) {
        if (Clock::now() > mouseGiveUp) {
            std::cerr << "the virtual mouse does not answer\n";
            return 1;
        }
        std::this_thread::sleep_for(25ms);
    }
    if (!PrepareMuteButton(fs::path(ZRV_BIN_DIR) / "config.ini"))
        return 1;

    const Environment environment = zrv::bench::CurrentEnvironment();
    if (!MeasureMemory(programs, environment, folder, rounds))
        return 1;
    for (const std::string& program : programs) {
        if (!MeasureIdleAndMute(program, environment, folder, pulse))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<std::string> programs(argv + std::min(argc, 2), argv + argc);
    if (programs.empty())
        programs.push_back(BuiltProgram("zrvmon"));
    zrv::testing::PulseServer pulse;
    if (!pulse.running()) {
        std::cerr << "the PulseAudio server did not start:\n"
                  << std::ifstream(pulse.logFile()).rdbuf();
        return 1;
    }
    return Run(pulse, programs, rounds);
}
