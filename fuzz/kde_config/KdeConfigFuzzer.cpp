// KDE's kcminputrc and kdeglobals as the KDE pointer backend reads them: each of its four
// settings is placed into the input text. The result must keep every line that is not the
// key's own, carry the key's new value in its group, and not change when the same value is
// placed again.
#include "platform/KdeConfigFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Setting {
    const char* group;
    const char* key;
    const char* value;
};

constexpr Setting Settings[] = {
    {"Mouse", "XLbInptAccelProfileFlat", "true"},
    {"Mouse", "XLbInptPointerAcceleration", "-0.4"},
    {"KDE", "WheelScrollLines", "3"},
    {"KDE", "DoubleClickInterval", "400"},
};

size_t CountLines(std::string_view text) {
    size_t lines = 0;
    for (const char c : text)
        lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const Setting& setting : Settings) {
        const std::string changed =
            zrv::KdeConfigWithValue(text, setting.group, setting.key, setting.value);
        const std::string entry = std::string(setting.key) + "=" + setting.value + "\n";
        if (changed.find(entry) == std::string::npos)
            std::abort();
        // One line replaced, or up to three added (a blank line, the header, the entry).
        const size_t before = CountLines(text);
        const size_t after = CountLines(changed);
        if (after < before || after > before + 3)
            std::abort();
        if (zrv::KdeConfigWithValue(changed, setting.group, setting.key, setting.value) != changed)
            std::abort();
        text = changed;
    }
    return 0;
}
