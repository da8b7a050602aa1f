// The program folder: where config.ini, ui.local, images/ and the help documents are looked
// up; and, beside it, where the sibling programs and the private libraries are.
//
// Two layouts exist. The build tree keeps everything in one folder (build/<preset>/bin). An
// installation under a prefix keeps the programs in <prefix>/bin, the data in
// <prefix>/share/zrv and libuiHook.so in <prefix>/lib/zrv (the install rules make the same
// folders); the programs find each other relative to their own executable, so the prefix
// can be anywhere.
#pragma once

#include <filesystem>
#include <string>

namespace zrv {

// <dir of the executable>/../share/zrv when that folder exists (an installed layout),
// otherwise the executable's own folder (the build tree). The only place that decides it.
std::filesystem::path ProgramFolder();
// The same rule for an executable in `executableFolder`.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder);

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The sibling programs (zrvcfg, zrvmon) sit beside the executable in both layouts.
std::filesystem::path SiblingProgram(const std::string& name);

// Where libuiHook.so is: <dir of the executable>/../lib/zrv in an installed layout (compiled
// code has no place under share/), otherwise the executable's own folder.
std::filesystem::path PrivateLibraryFolder();
std::filesystem::path PrivateLibraryFolderOf(const std::filesystem::path& executableFolder);

} // namespace zrv
