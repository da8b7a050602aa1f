// A library with only two of the hook entry points, as a damaged or foreign libuiHook.so.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t EnableKeyboardHook(void*, void*,
                                                                             uint32_t) {
    return 0;
}

extern "C" __attribute__((visibility("default"))) void DisableKeyboardHook(void) {}
