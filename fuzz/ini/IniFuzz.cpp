// The config.ini reader on arbitrary bytes: it must neither crash nor read out of bounds,
// and every lookup must answer.
#include "common/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto ini = zrv::IniFile::Parse(bytes);
    for (const char* section : {"IncludeHIDDeviceList", "options", "DEVICE", "HelpFiles", ""}) {
        for (const auto& [key, value] : ini.SectionValues(section)) {
            (void)ini.Value(section, key);
            (void)value;
        }
        (void)ini.ReadString(section, "id1", "");
        (void)ini.ReadInteger(section, "WHQL", 0);
    }
    return 0;
}
