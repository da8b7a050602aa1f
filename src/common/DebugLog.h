// Diagnostic texts for developers. Silent unless the environment sets ZRV_DEBUG=1; then each
// message goes to stderr as one line.
#pragma once

namespace zrv {

// True when ZRV_DEBUG=1 (read once).
bool DebugEnabled();

// printf-style; a trailing newline is added.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zrv
