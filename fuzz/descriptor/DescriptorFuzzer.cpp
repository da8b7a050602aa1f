// Feeds arbitrary bytes to the report descriptor parser, and the result, with the same bytes
// as an input report, to the pressed-button lister.
#include "device/HidReportDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto info = zrv::ParseReportDescriptor(bytes);
    if (info) {
        for (const auto& collection : info->Collections) {
            zrv::PressedButtonUsages(collection, bytes);
            zrv::PressedButtonUsages(collection, bytes.first(size / 2));
        }
    }
    return 0;
}
