/*
 * Opens a shared library at run time and resolves its functions by name, logging failures.
 */
#include "common/LibraryLoader.h"

#include "common/DebugLog.h"

#include <dlfcn.h>

namespace zrv {

// Both pointers are kept without copying the text, so the strings must outlive the loader.
LibraryLoader::LibraryLoader(const char* topic, const char* library)
    : topic_(topic), library_(library), handle_(dlopen(library, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr)
        DebugLog("%s: cannot load %s: %s", topic_, library_, dlerror());
}

void* LibraryLoader::Find(const char* name) {
    if (handle_ == nullptr)
        return nullptr;
    void* function = dlsym(handle_, name);
    if (function == nullptr) {
        DebugLog("%s: %s has no %s", topic_, library_, name);
        // Never set back, so one missing function is enough.
        complete_ = false;
    }
    return function;
}

} // namespace zrv
