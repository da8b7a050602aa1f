// How long zrvcfg takes to show its window, beside a bare Qt window of the same size built
// for the comparison (bench_bare_window). Each start is a fresh process on a private Xvfb,
// timed from just before the fork to the X server's MapNotify of the program's top-level
// window (its _NET_WM_PID), which a watcher client receives as an event: nothing polls.
//
// A round runs on a fresh private home: the first start of zrvcfg fills the store and
// starts zrvmon, the second finds both. The bare window starts before each of them, so the
// two figures of a pair meet the same load. Everything a round started (zrvmon included)
// is ended before the next one.
//
// The rounds run twice: in a desktop session, which has a session bus (a private
// dbus-daemon here), and with no session bus at all, where D-Bus tries to launch one for
// each program that connects (Qt's accessibility does, at the first control with a text).
//   bench_config_first_paint [ROUNDS] [ZRVCFG...]
// "ratio" divides the two medians; "paired" is the median of each round's own ratio, which a
// round that runs slow for both moves less.
// ROUNDS defaults to 7; further arguments are zrvcfg programs to measure side by side (each
// in its own program folder, e.g. a copy of an earlier build's bin/; each round starts with
// the next of them in turn), default the one built here.
#include "Descendants.h"
#include "MapWatcher.h"
#include "PrivateSessionBus.h"
#include "XvfbServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zrv::bench::MapWatcher;
using Environment = std::map<std::string, std::string>;

constexpr auto MapLimit = std::chrono::seconds(60);
constexpr auto Settle = std::chrono::milliseconds(1500);

// Milliseconds from the start of `argv` to the map of its window; nothing when it did not
// show one in time. The program is ended afterwards; what it started keeps running.
std::optional<double> TimeToMap(MapWatcher& watcher, const std::vector<std::string>& argv,
                                const Environment& environment, const std::string& logFile) {
    const auto start = MapWatcher::Clock::now();
    const pid_t pid = zrv::bench::Spawn(argv, environment, logFile);
    if (pid < 0)
        return std::nullopt;
    const auto mapped = watcher.WaitForMapOf(pid, MapLimit);
    zrv::bench::End(pid);
    // What the program started (zrvmon after zrvcfg's first paint) finishes its own start
    // before the next measurement begins.
    std::this_thread::sleep_for(Settle);
    if (!mapped)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*mapped - start).count();
}

// A private home, runtime folder and store, and no mouse: zrvcfg's device calls find none.
// `sessionBus` is the bus's address, or empty for none.
Environment RoundEnvironment(const fs::path& home, const std::string& display,
                             const std::string& sessionBus) {
    Environment environment = zrv::bench::CurrentEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_DOCUMENTS_DIR", "ZRV_DEBUG",
                             "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"})
        environment.erase(name);
    if (!sessionBus.empty())
        environment["DBUS_SESSION_BUS_ADDRESS"] = sessionBus;
    environment["DISPLAY"] = display;
    environment["QT_QPA_PLATFORM"] = "xcb";
    environment["HOME"] = home.string();
    environment["XDG_CONFIG_HOME"] = (home / "config").string();
    environment["XDG_RUNTIME_DIR"] = (home / "run").string();
    environment["ZRV_HID_TRANSPORT"] = "virtual";
    environment["ZRV_VIRTUAL_MOUSE_SOCKET"] = (home / "no-mouse").string();
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    return environment;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each round's own ratio: a round's program and the bare window started just
// before it meet the same load, so a slow round of the machine moves both.
double MedianOfPairedRatios(const std::vector<double>& program, const std::vector<double>& bare) {
    std::vector<double> ratios;
    for (size_t round = 0; round < program.size() && round < bare.size(); ++round)
        ratios.push_back(program[round] / bare[round]);
    return Median(std::move(ratios));
}

struct Figures {
    std::vector<double> program[2]; // first and second start
    std::vector<double> bare[2];    // the bare window started just before each
};

struct Run {
    MapWatcher& watcher;
    const std::string& display;
    const std::vector<pid_t>& servers; // what a round leaves running
    const fs::path& scratch;
    const fs::path& log;
    std::string bare;
    std::vector<std::string> programs;
    int rounds;
};

// The figures of each program, or the program that showed no window.
std::variant<std::vector<Figures>, std::string> Measure(const Run& run,
                                                        const std::string& sessionBus) {
    std::vector<Figures> figures(run.programs.size());
    for (int round = 0; round < run.rounds; ++round) {
        for (size_t turn = 0; turn < run.programs.size(); ++turn) {
            // Each round starts with the next program: a session that slows down over a
            // round (the desktop one did, by 3-4 ms for the last of three programs) then
            // meets every program alike.
            const size_t p = (turn + static_cast<size_t>(round)) % run.programs.size();
            const fs::path home =
                run.scratch / ("home-" + std::to_string(round) + "-" + std::to_string(p) +
                               (sessionBus.empty() ? "" : "-bus"));
            const Environment environment = RoundEnvironment(home, run.display, sessionBus);
            for (int start = 0; start < 2; ++start) {
                const auto bareMs =
                    TimeToMap(run.watcher, {run.bare}, environment, run.log.string());
                const auto programMs =
                    TimeToMap(run.watcher, {run.programs[p]}, environment, run.log.string());
                if (!bareMs || !programMs)
                    return !bareMs ? run.bare : run.programs[p];
                figures[p].bare[start].push_back(*bareMs);
                figures[p].program[start].push_back(*programMs);
            }
            zrv::bench::EndChildrenExcept(run.servers);
        }
    }
    return figures;
}

void Print(const char* session, const std::vector<std::string>& programs,
           const std::vector<Figures>& figures) {
    for (size_t p = 0; p < programs.size(); ++p) {
        for (int start = 0; start < 2; ++start) {
            const double program = Median(figures[p].program[start]);
            const double bareWindow = Median(figures[p].bare[start]);
            const double paired =
                MedianOfPairedRatios(figures[p].program[start], figures[p].bare[start]);
            std::printf("%-12s %-7s %-40s %7.1f ms %7.1f ms %6.2fx %6.2fx\n", session,
                        start == 0 ? "first" : "second", programs[p].c_str(), program, bareWindow,
                        program / bareWindow, paired);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<std::string> programs(argv + std::min(argc, 2), argv + argc);
    if (programs.empty())
        programs.push_back((fs::path(ZRV_BIN_DIR) / "zrvcfg").string());

    zrv::bench::AdoptOrphans(); // zrvcfg's zrvmon comes here when zrvcfg ends
    zrvtest::XvfbServer server("1280x1024x24");
    if (server.display().empty()) {
        std::fprintf(stderr, "bench: Xvfb did not start\n");
        return 1;
    }
    MapWatcher watcher(server.display());
    if (!watcher.connected()) {
        std::fprintf(stderr, "bench: cannot reach %s\n", server.display().c_str());
        return 1;
    }
    const zrv::testing::PrivateSessionBus privateBus;
    const std::string sessionBus = privateBus.address().toStdString();
    if (sessionBus.empty())
        std::fprintf(stderr, "bench: dbus-daemon did not start; only the run with no session "
                             "bus is measured\n");
    const std::vector<pid_t> servers = zrv::bench::Children();
    const fs::path scratch =
        fs::temp_directory_path() / ("zrv-bench-start-" + std::to_string(getpid()));
    const fs::path log = scratch / "programs.log";
    fs::create_directories(scratch);
    const Run run{watcher,  server.display(),
                  servers,  scratch,
                  log,      (fs::path(ZRV_BENCH_DIR) / "bench_bare_window").string(),
                  programs, rounds};

    std::printf("window shown (X MapNotify) after the start, median of %d rounds; the bare Qt "
                "window of the same size started just before each\n",
                rounds);
    std::printf("%-12s %-7s %-40s %10s %10s %7s %7s\n", "session bus", "start", "program",
                "program", "bare Qt", "ratio", "paired");
    for (const bool withBus : {true, false}) {
        if (withBus && sessionBus.empty())
            continue;
        const auto measured = Measure(run, withBus ? sessionBus : std::string());
        if (const auto* failed = std::get_if<std::string>(&measured)) {
            std::fprintf(stderr,
                         "bench: %s showed no window (output of the started programs: %s)\n",
                         failed->c_str(), log.c_str());
            return 1;
        }
        Print(withBus ? "desktop" : "none", programs, std::get<std::vector<Figures>>(measured));
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
