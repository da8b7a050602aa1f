#include "i18n/ProgramLanguages.h"

#include "common/ProgramFolder.h"

#include <system_error>

namespace zrv {

std::filesystem::path ProgramLanguageFile() {
    return ProgramFolder() / "ui.local";
}

LanguageResource ProgramLanguages(std::span<const uint8_t> builtInResource,
                                  const std::filesystem::path& languageFile) {
    LanguageResource resource;
    std::error_code ignored;
    if (!languageFile.empty() && std::filesystem::exists(languageFile, ignored) &&
        resource.LoadFromFile(languageFile))
        return resource;
    if (!builtInResource.empty())
        resource.LoadFromBytes(builtInResource);
    return resource;
}

} // namespace zrv
