/*
 * Makes sure the umockdev library is in the process by setting LD_PRELOAD and executing the same
 * binary again. A guard variable carried through the environment tells the second run from the
 * first.
 */
#include "UmockdevPreload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>

namespace zrv::testing {

namespace {

constexpr const char* PreloadLibrary = "libumockdev-preload.so.0";
constexpr const char* GuardVariable = "ZRV_UMOCKDEV_REEXEC";

// Looks at the objects really mapped into the process, not at LD_PRELOAD, which may name a library
// the loader could not find.
bool PreloadLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* result) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libumockdev-preload")) {
                *static_cast<bool*>(result) = true;
            }
            return 0;
        },
        &found);
    return found;
}

// NAME's current value with `entry` added (separated by `separator`).
std::string Appended(const char* name, const std::string& entry, const char* separator,
                     bool first) {
    const char* current = std::getenv(name);
    // An empty value counts as unset, so no stray separator appears. With "a.so" in LD_PRELOAD the
    // result is "libumockdev-preload.so.0:a.so".
    if (current == nullptr || *current == '\0') {
        return entry;
    }
    return first ? entry + separator + current : std::string(current) + separator + entry;
}

} // namespace

void EnsureUmockdevPreload(char** argv) {
    if (PreloadLoaded()) {
        return;
    }
    // Without this stop, a library that cannot load would make the program execute itself forever.
    if (std::getenv(GuardVariable) != nullptr) {
        std::fprintf(stderr, "%s did not load; is the umockdev package installed?\n",
                     PreloadLibrary);
        std::exit(1);
    }
    setenv(GuardVariable, "1", 1);
    setenv("LD_PRELOAD", Appended("LD_PRELOAD", PreloadLibrary, ":", true).c_str(), 1);
    setenv("ASAN_OPTIONS", Appended("ASAN_OPTIONS", "verify_asan_link_order=0", ":", false).c_str(),
           1);
    ::execv("/proc/self/exe", argv);
    // Reached only when execv failed, since on success it does not return.
    std::perror("cannot run the test again under umockdev");
    std::exit(1);
}

} // namespace zrv::testing
