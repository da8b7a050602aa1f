// Field-by-field comparison of two profile documents.
#pragma once

#include <string>
#include <vector>

namespace zrv {

struct ProfileJsonDifference {
    std::string path;  // JSON pointer of the field, "/buttons/3/function"
    std::string left;  // the field's value in the first document, "(none)" when absent
    std::string right; // in the second
};

// Every field whose value differs, in document order; lists and objects are compared
// member by member, so a changed button shows as its changed fields. Both texts must be
// JSON (std::invalid_argument otherwise).
std::vector<ProfileJsonDifference> DiffProfileJson(const std::string& left,
                                                   const std::string& right);

} // namespace zrv
