/*
 * Formats printf-style messages for stderr, and returns before any formatting unless ZRV_DEBUG is
 * exactly "1".
 */
#include "common/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zrv {

bool DebugEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("ZRV_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void DebugLog(const char* format, ...) {
    if (!DebugEnabled()) {
        return;
    }
    va_list args;
    va_start(args, format);
    // Measuring consumes a va_list, so it runs on a copy and args stays fresh for the second
    // vsnprintf.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length >= 0) {
        // One write per message, so lines of different threads do not interleave.
        std::string line(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(line.data(), line.size(), format, args);
        // Replaces the terminating NUL: "abc" measures 3, gets 4 bytes and goes out as "abc\n".
        line.back() = '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    va_end(args);
}

} // namespace zrv
