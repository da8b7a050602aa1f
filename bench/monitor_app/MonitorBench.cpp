// zrvmon as a program, with the virtual mouse attached and a private PulseAudio server:
//   (a) CPU time and context switches of the whole process while it idles for 10 s reading
//       the mouse (the aim: no periodic wake-ups at all);
//   (b) resident memory after start;
//   (c) time from `zrv-virtual-mouse press` of the mute button to the source's mute change,
//       median over 50 presses (the press command's own run time included, and printed).
#include "ProcessFigures.h"
#include "ProgramRunner.h"
#include "PulseServer.h"

#include "common/FunctionTable.h"
#include "input/PredefinedKeys.h"
#include "profiles/TDM.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using zrv::testing::BuiltProgram;
using zrv::testing::RunProgram;

constexpr int MuteButton = 4;
constexpr int Presses = 50;
constexpr auto IdleSpan = 10s;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double MedianMs(std::vector<Clock::duration> samples) {
    std::sort(samples.begin(), samples.end());
    return Milliseconds(samples[samples.size() / 2]);
}

// Button 4 of profile 1 becomes the microphone-mute entry, in the store and in the mouse.
bool PrepareMuteButton(const std::filesystem::path& configFile) {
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

// Starts zrvmon with its debug log going to `logFile`.
pid_t StartMonitor(const std::string& logFile) {
    const std::string program = BuiltProgram("zrvmon");
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        setenv("ZRV_DEBUG", "1", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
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

struct Environment {
    std::filesystem::path folder;
    zrv::testing::BackgroundProgram mouse{};
    pid_t monitor = -1;

    ~Environment() {
        if (monitor > 0) {
            kill(monitor, SIGTERM);
            waitpid(monitor, nullptr, 0);
        }
        zrv::testing::StopProgram(mouse);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

int Run(zrv::testing::PulseServer& pulse) {
    char pattern[] = "/tmp/zrv-bench-monitor-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    Environment env{pattern};
    const std::filesystem::path folder = env.folder;
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", (folder / "mouse.sock").c_str(), 1);

    env.mouse = zrv::testing::StartProgram(
        {BuiltProgram("zrv-virtual-mouse"), "serve", "--state", (folder / "mouse.state").string()});
    const auto mouseGiveUp = Clock::now() + 5s;
    while (RunProgram({BuiltProgram("zrv-virtual-mouse"), "log"}).exitStatus != 0) {
        if (Clock::now() > mouseGiveUp) {
            std::cerr << "the virtual mouse does not answer\n";
            return 1;
        }
        std::this_thread::sleep_for(25ms);
    }
    if (!PrepareMuteButton(std::filesystem::path(ZRV_BIN_DIR) / "config.ini"))
        return 1;

    const std::string log = (folder / "zrvmon.log").string();
    env.monitor = StartMonitor(log);
    if (!WaitForLine(log, "monitor: reading 1 interface(s)", 15s)) {
        std::cerr << "zrvmon does not read the mouse; its log:\n" << std::ifstream(log).rdbuf();
        return 1;
    }
    std::this_thread::sleep_for(500ms); // let the start settle before measuring

    std::printf("(b) resident memory after start: %lld KiB\n",
                zrv::bench::ReadProcessFigures(env.monitor).residentKiB);

    MeasureIdle(env.monitor, "(a) reading the mouse");

    zrv::testing::PulseClient watcher(pulse.address());
    const std::string source = zrv::testing::PulseServer::SourceName;
    if (!watcher.ready() || !watcher.setSourceMuted(source, false)) {
        std::cerr << "cannot reach the PulseAudio server\n";
        return 1;
    }
    bool muted = false;
    std::vector<Clock::duration> changeTimes, commandTimes;
    for (int press = 0; press < Presses; ++press) {
        const auto start = Clock::now();
        RunProgram({BuiltProgram("zrv-virtual-mouse"), "press", std::to_string(MuteButton)});
        commandTimes.push_back(Clock::now() - start);
        const auto giveUp = start + 5s;
        while (watcher.sourceMuted(source) == muted && Clock::now() < giveUp) {
        }
        if (Clock::now() >= giveUp) {
            std::cerr << "press " << press << ": the mute state did not change\n";
            return 1;
        }
        changeTimes.push_back(Clock::now() - start);
        muted = !muted;
    }
    std::printf("(c) press of the mute button to the source's change: median %.2f ms over %d "
                "presses (the press command alone: median %.2f ms)\n",
                MedianMs(changeTimes), Presses, MedianMs(commandTimes));
    MeasureIdle(env.monitor, "(a) again, with the sound server connection of the presses");
    return 0;
}

} // namespace

int main() {
    zrv::testing::PulseServer pulse;
    if (!pulse.running()) {
        std::cerr << "the PulseAudio server did not start:\n"
                  << std::ifstream(pulse.logFile()).rdbuf();
        return 1;
    }
    return Run(pulse);
}
