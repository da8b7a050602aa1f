// Automatic names of collection items: "<prefix>N" with the smallest free N, the way a form
// designer names the items it creates.
#pragma once

#include <string>
#include <string_view>

namespace zrv {

// Compares two names the way item names are compared: ASCII letters without regard to case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The smallest N >= 1 for which isTaken(N) answers false.
template <class IsTaken> int SmallestFreeNumber(IsTaken isTaken) {
    int number = 1;
    while (isTaken(number)) {
        ++number;
    }
    return number;
}

// "<prefix>N" with N in decimal.
std::string NumberedName(std::string_view prefix, int number);

} // namespace zrv
