/*
 * Takes a snapshot of one process from the text files under /proc. ReadProcessFigures reads the
 * process's own stat and status files, then the status file of each thread under task, using the
 * same line parser for both. Nothing is kept between calls and the counters run from the start of
 * the process, so use over a span is the difference of two snapshots.
 */
#include "ProcessFigures.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zrv::bench {

namespace {

// Fields 14 and 15 of /proc/<pid>/stat, after the command name in parentheses (which may
// itself hold spaces or parentheses).
double CpuSeconds(const std::filesystem::path& statFile) {
    std::ifstream file(statFile);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    // Skips the parenthesis and the space after it, so the first word read is field 3, where the
    // count below starts.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            user = std::stoll(field);
        if (number == 15) {
            system = std::stoll(field);
            break;
        }
    }
    // The two fields count clock ticks: at 100 ticks per second, 150 user and 50 system ticks give
    // 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A "Name:\tvalue" line of a status file, as a number; -1 when absent.
long long StatusNumber(const std::filesystem::path& statusFile, const std::string& key) {
    std::ifstream file(statusFile);
    for (std::string line; std::getline(file, line);) {
        // The colon in the prefix keeps a key from matching a longer name. stoll skips the tab and
        // stops before a unit such as kB.
        if (line.rfind(key + ":", 0) == 0)
            return std::stoll(line.substr(key.size() + 1));
    }
    return -1;
}

// The thread id is added because several threads can share one name.
std::string ThreadName(const std::filesystem::path& taskFolder) {
    std::ifstream file(taskFolder / "comm");
    std::string name;
    std::getline(file, name);
    return name + " (" + taskFolder.filename().string() + ")";
}

} // namespace

long long ProcessFigures::TotalSwitches() const {
    long long total = 0;
    for (const ThreadSwitches& thread : threads)
        total += thread.voluntary + thread.involuntary;
    return total;
}

ProcessFigures ReadProcessFigures(pid_t pid) {
    ProcessFigures figures;
    const std::filesystem::path folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    // With an error code, neither this check nor opening the task folder below throws if the
    // process has gone.
    if (!std::filesystem::exists(folder, error))
        return figures;
    figures.cpuSeconds = CpuSeconds(folder / "stat");
    figures.residentKiB = StatusNumber(folder / "status", "VmRSS");
    figures.residentAnonKiB = StatusNumber(folder / "status", "RssAnon");
    figures.residentFileKiB = StatusNumber(folder / "status", "RssFile");
    for (const auto& task : std::filesystem::directory_iterator(folder / "task", error)) {
        figures.threads.push_back(
            {ThreadName(task.path()),
             StatusNumber(task.path() / "status", "voluntary_ctxt_switches"),
             StatusNumber(task.path() / "status", "nonvoluntary_ctxt_switches")});
    }
    return figures;
}

} // namespace zrv::bench
