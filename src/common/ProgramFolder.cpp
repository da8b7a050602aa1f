#include "common/ProgramFolder.h"

#include "common/BuildConfig.h"

#include <system_error>

namespace zrv {

namespace {

std::filesystem::path FindExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}

std::filesystem::path InstalledPart(const std::filesystem::path& executableFolder,
                                    const char* part) {
    return (executableFolder / ".." / part).lexically_normal();
}

bool IsInstalledLayout(const std::filesystem::path& executableFolder) {
    std::error_code error;
    return std::filesystem::is_directory(InstalledPart(executableFolder, InstalledDataFolder),
                                         error);
}

} // namespace

std::filesystem::path ExecutableFolder() {
    // The executable does not move while it runs.
    static const std::filesystem::path folder = FindExecutableFolder();
    return folder;
}

std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder) {
    if (IsInstalledLayout(executableFolder)) {
        return InstalledPart(executableFolder, InstalledDataFolder);
    }
    return executableFolder;
}

std::filesystem::path ProgramFolder() {
    static const std::filesystem::path folder = ProgramFolderOf(ExecutableFolder());
    return folder;
}

std::filesystem::path SiblingProgram(const std::string& name) {
    return ExecutableFolder() / name;
}

std::filesystem::path PrivateLibraryFolderOf(const std::filesystem::path& executableFolder) {
    if (IsInstalledLayout(executableFolder)) {
        return InstalledPart(executableFolder, InstalledLibraryFolder);
    }
    return executableFolder;
}

std::filesystem::path PrivateLibraryFolder() {
    return PrivateLibraryFolderOf(ExecutableFolder());
}

} // namespace zrv
