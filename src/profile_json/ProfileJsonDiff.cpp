/*
 * Parses two JSON texts and walks both trees together, collecting a path with both values wherever
 * they differ. Compare calls itself for objects and arrays and passes a null pointer for a member
 * one side lacks; pairs that are not both objects or both arrays are compared whole.
 */
#include "profile_json/ProfileJsonDiff.h"

#include "profile_json/ProfileJsonValues.h"

#include <stdexcept>

namespace zrv {

using profile_json::Json;

namespace {

// Written without quotes, while a JSON string dumps with them, so a field that holds this very
// text still looks different.
constexpr char Absent[] = "(none)";

std::string Text(const Json* value) {
    return value ? value->dump() : Absent;
}

void Compare(const Json* left, const Json* right, const std::string& path,
             std::vector<ProfileJsonDifference>& out) {
    if (left && right && left->is_object() && right->is_object()) {
        for (const auto& item : left->items()) {
            const auto other = right->find(item.key());
            Compare(&item.value(), other == right->end() ? nullptr : &*other,
                    path + "/" + item.key(), out);
        }
        for (const auto& item : right->items()) {
            if (!left->contains(item.key())) {
                Compare(nullptr, &item.value(), path + "/" + item.key(), out);
            }
        }
        return;
    }
    // Elements pair up by index, so one inserted at the front can show as changes at later indexes
    // too. [1, 2] against [1, 2, 3] gives only /2, with (none) on the left.
    if (left && right && left->is_array() && right->is_array()) {
        const size_t count = std::max(left->size(), right->size());
        for (size_t i = 0; i < count; ++i) {
            Compare(i < left->size() ? &(*left)[i] : nullptr,
                    i < right->size() ? &(*right)[i] : nullptr, path + "/" + std::to_string(i),
                    out);
        }
        return;
    }
    if (left && right && *left == *right) {
        return;
    }
    out.push_back({path, Text(left), Text(right)});
}

Json Parse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) { // a syntax error, or a number no double holds
        throw std::invalid_argument(error.what());
    }
}

} // namespace

std::vector<ProfileJsonDifference> DiffProfileJson(const std::string& left,
                                                   const std::string& right) {
    const Json a = Parse(left);
    const Json b = Parse(right);
    std::vector<ProfileJsonDifference> out;
    Compare(&a, &b, "", out);
    return out;
}

} // namespace zrv
