// The languages a program starts with: its language file ("ui.local" in the program folder)
// when that is present and sound, else the resource built into the program.
#pragma once

#include "i18n/LanguageResource.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace zrv {

// "ui.local" in the program folder.
std::filesystem::path ProgramLanguageFile();

// The resource of `languageFile` when it exists and loads; otherwise the built-in one (an
// empty resource for empty bytes). Reads files only, so it may run on any thread.
LanguageResource ProgramLanguages(std::span<const uint8_t> builtInResource,
                                  const std::filesystem::path& languageFile);

} // namespace zrv
