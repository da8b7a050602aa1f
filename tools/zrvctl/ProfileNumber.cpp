/*
 * Turns a word into a profile index with strtoul in base 0, so "5" and "0x5" both give 4.
 */
#include "Commands.h"

#include "common/ProfileRecords.h"

#include <cerrno>
#include <cstdlib>

namespace zrvctl {

std::optional<int> ParseProfileNumber(const std::string& word) {
    if (word.empty() || word.front() == '-' || word.front() == '+') {
        return std::nullopt;
    }
    // Overflow is reported through errno, which strtoul leaves alone on success.
    errno = 0;
    char* end = nullptr;
    const unsigned long number = std::strtoul(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || number < 1 || number > zrv::ProfileCount) {
        return std::nullopt;
    }
    return static_cast<int>(number) - 1;
}

} // namespace zrvctl
