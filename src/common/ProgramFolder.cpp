#include "common/ProgramFolder.h"

#include <system_error>

namespace zrv {

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}

std::filesystem::path FindProgramFolder() {
    const auto executableFolder = ExecutableFolder();
    const auto installed = (executableFolder / ".." / "share" / "zrv").lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) {
        return installed;
    }
    return executableFolder;
}

} // namespace

std::filesystem::path ProgramFolder() {
    // The executable does not move while it runs.
    static const std::filesystem::path folder = FindProgramFolder();
    return folder;
}

} // namespace zrv
