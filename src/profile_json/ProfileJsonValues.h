// The JSON side of the document's values, shared by writing and reading (internal).
#pragma once

#include "profile_json/ProfileJsonNames.h"

#include <nlohmann/json.hpp>

#include <span>

namespace zrv::profile_json {

using Json = nlohmann::ordered_json;

// A named value by its name, a value without a name by its number.
inline Json NamedOrNumber(std::span<const NamedValue> names, uint8_t value) {
    for (const auto& named : names) {
        if (named.value == value) {
            return named.name;
        }
    }
    return value;
}

// 0 and 1 as false and true, other values as their number.
inline Json SwitchValue(uint32_t value) {
    if (value <= 1) {
        return value == 1;
    }
    return value;
}

} // namespace zrv::profile_json
