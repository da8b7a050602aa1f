// zrv-udev-rule install|remove: writes (atomically) or deletes the udev rule that gives the
// user at the desk access to the devices config.ini lists, then asks udev to reload its rules
// and to re-trigger the hidraw devices. No shell: udevadm runs from an argument list. It
// refuses, with a clear message, where it may not change the rules folder.
#include "common/ConfigFile.h"
#include "device/UdevRules.h"
#include "profiles/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFailed = 2;
constexpr int ExitUdevNotReloaded = 3;
constexpr int ExitNotAllowed = 4;

const char* const Usage =
    "usage: zrv-udev-rule install|remove [--rules-dir DIR] [--udevadm PROGRAM] [--config FILE]\n"
    "\n"
    "  install  write DIR/70-zrv-mouse.rules for the mouse and the devices in config.ini's\n"
    "           devicelist and usbdevicelist (TAG+=\"uaccess\": the user at the desk may\n"
    "           open their hidraw nodes)\n"
    "  remove   delete that file\n"
    "Then \"udevadm control --reload\" and \"udevadm trigger --action=change\n"
    "--subsystem-match=hidraw\". DIR defaults to /etc/udev/rules.d; changing it needs root.\n"
    "Exit status: 0 done, 1 bad arguments, 2 the file could not be changed, 3 udev did not\n"
    "reload (re-plug the mouse), 4 not allowed.\n";

struct Options {
    std::string action;
    std::filesystem::path rulesDir = zrv::DefaultUdevRulesFolder;
    std::string udevadm = "/usr/bin/udevadm";
    std::filesystem::path config = zrv::ConfigFilePath();
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--rules-dir" && hasValue) {
            options.rulesDir = argv[++i];
        } else if (word == "--udevadm" && hasValue) {
            options.udevadm = argv[++i];
        } else if (word == "--config" && hasValue) {
            options.config = argv[++i];
        } else if ((word == "install" || word == "remove") && options.action.empty()) {
            options.action = word;
        } else {
            return false;
        }
    }
    return !options.action.empty();
}

// Runs the program with its arguments, no shell; true when it ends with status 0.
bool Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        std::fprintf(stderr, "zrv-udev-rule: cannot run %s: %s\n", argv[0], std::strerror(error));
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Change(const Options& options) {
    const std::filesystem::path file = options.rulesDir / zrv::UdevRulesFileName;
    if (::access(options.rulesDir.c_str(), W_OK | X_OK) != 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            std::fprintf(stderr,
                         "zrv-udev-rule: not allowed to change %s (%s); run it as root, for "
                         "example with sudo\n",
                         options.rulesDir.c_str(), std::strerror(error));
            return ExitNotAllowed;
        }
        std::fprintf(stderr, "zrv-udev-rule: %s: %s\n", options.rulesDir.c_str(),
                     std::strerror(error));
        return ExitFailed;
    }
    try {
        if (options.action == "install") {
            const std::string text = zrv::MakeUdevRules(zrv::AccessRuleIds(options.config));
            ::umask(022); // udev and people read the rule
            zrv::WriteFileAtomically(
                file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        } else {
            std::filesystem::remove(file);
        }
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrv-udev-rule: %s\n", error.what());
        return ExitFailed;
    }
    if (!Run({options.udevadm, "control", "--reload"}) ||
        !Run({options.udevadm, "trigger", "--action=change", "--subsystem-match=hidraw"})) {
        std::fprintf(stderr,
                     "zrv-udev-rule: %s %s, but udev did not reload its rules; "
                     "re-plug the mouse\n",
                     file.c_str(), options.action == "install" ? "written" : "removed");
        return ExitUdevNotReloaded;
    }
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    if (!Parse(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    return Change(options);
}
