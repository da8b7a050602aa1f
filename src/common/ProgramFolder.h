// The program folder: where config.ini, ui.local, images/, the help documents and the
// sibling programs are looked up.
#pragma once

#include <filesystem>

namespace zrv {

// <dir of the executable>/../share/zrv when that folder exists (an installed layout),
// otherwise the executable's own folder (the build tree). The only place that decides it.
std::filesystem::path ProgramFolder();

} // namespace zrv
