// Loads arbitrary bytes as a language resource. A stream that loads must save back to a
// stream that loads to the same resource, and translating through it must not fail.
#include "i18n/LanguageResource.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zrv::LanguageResource resource;
    if (!resource.LoadFromBytes({data, size}))
        return 0;
    std::vector<uint8_t> saved = resource.SaveToBytes();
    zrv::LanguageResource reloaded;
    if (!reloaded.LoadFromBytes(saved) || reloaded.SaveToBytes() != saved)
        std::abort();
    if (resource.LanguageCount() > 0) {
        resource.SelectLanguage(resource.LanguageName(0));
        for (const auto& key : resource.KeyTexts())
            (void)resource.Translate(key);
    }
    return 0;
}
