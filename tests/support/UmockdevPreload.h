// umockdev fakes /sys and /dev through a preloaded library, which must be in the process that
// opens the nodes. A test binary that needs it calls EnsureUmockdevPreload first thing in
// main(): without the library it runs itself again with it.
//
// The sanitizer runtime normally insists on coming first in the preload list; the library
// only wraps libc calls (open, ioctl, read, ...) and forwards them, so the check is turned off
// (verify_asan_link_order=0) instead of guessing the runtime's file name.
#pragma once

namespace zrv::testing {

// Returns when libumockdev-preload is loaded; otherwise replaces the process with a fresh
// run of the same program and arguments under it (or ends with status 1 when that fails).
void EnsureUmockdevPreload(char** argv);

} // namespace zrv::testing
