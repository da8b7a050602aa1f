/*
 * Builds numbered names and compares names byte by byte after lowering their case.
 */
#include "config_app/widgets/CollectionNaming.h"

#include <cctype>

namespace zrv {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Through unsigned char, because tolower is undefined for a negative char, which a byte
        // above 127 can be.
        const auto lowerA = std::tolower(static_cast<unsigned char>(a[i]));
        const auto lowerB = std::tolower(static_cast<unsigned char>(b[i]));
        if (lowerA != lowerB) {
            return false;
        }
    }
    return true;
}

std::string NumberedName(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

} // namespace zrv
