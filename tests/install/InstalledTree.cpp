#include "InstalledTree.h"

#include <cstdlib>
#include <sys/stat.h>

namespace zrv::testing {

namespace {

InstalledTree* instance = nullptr;

std::filesystem::path MakeTemporaryFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

} // namespace

InstalledTree& InstalledTree::Get() {
    if (instance == nullptr) {
        instance = new InstalledTree();
    }
    return *instance;
}

void InstalledTree::Release() {
    if (instance != nullptr && instance->own_ && !instance->prefix_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(instance->prefix_, ignored);
    }
    delete instance;
    instance = nullptr;
}

InstalledTree::InstalledTree() {
    if (const char* given = std::getenv("ZRV_INSTALLED_PREFIX"); given != nullptr && *given) {
        prefix_ = given;
        if (!std::filesystem::is_regular_file(Program("zrvctl"))) {
            error_ = "no zrvctl in " + prefix_.string() + "/bin";
        }
        return;
    }
    own_ = true;
    prefix_ = MakeTemporaryFolder("zrv-install-test");
    if (prefix_.empty()) {
        error_ = "cannot create a temporary prefix";
        return;
    }
    const ProgramResult result =
        RunProgram({ZRV_CMAKE, "--install", ZRV_BUILD_DIR, "--prefix", prefix_.string()});
    if (result.exitStatus != 0) {
        error_ = "cmake --install failed (" + std::to_string(result.exitStatus) +
                 "): " + result.err + result.out;
    }
}

std::filesystem::path InstalledTree::DataFolder() const {
    return prefix_ / "share/zrv";
}

std::filesystem::path InstalledTree::SystemConfigFolder() const {
    return prefix_ == "/usr" ? std::filesystem::path("/etc") : prefix_ / "etc";
}

CleanSession::CleanSession() {
    const std::filesystem::path root = MakeTemporaryFolder("zrv-session");
    if (root.empty()) {
        return;
    }
    home_ = root / "home";
    runtime_ = root / "run";
    std::error_code error;
    std::filesystem::create_directory(home_, error);
    if (error || ::mkdir(runtime_.c_str(), 0700) != 0) {
        std::filesystem::remove_all(root, error);
        return;
    }
    socket_ = runtime_ / "virtual-mouse";
    root_ = root;
}

CleanSession::~CleanSession() {
    if (!root_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
}

std::vector<std::string> CleanSession::Command(const std::filesystem::path& program,
                                               const std::vector<std::string>& args) const {
    std::vector<std::string> command{"/usr/bin/env",
                                     "-i",
                                     "HOME=" + home_.string(),
                                     "XDG_RUNTIME_DIR=" + runtime_.string(),
                                     "PATH=/usr/bin:/bin",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "ZRV_HID_TRANSPORT=virtual",
                                     "ZRV_VIRTUAL_MOUSE_SOCKET=" + socket_.string()};
    // The sanitizer builds keep their settings; nothing else of the caller's passes.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name); value != nullptr) {
            command.push_back(std::string(name) + "=" + value);
        }
    }
    command.push_back(program.string());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

} // namespace zrv::testing
