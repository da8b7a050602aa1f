#include "input/HookLibrary.h"

#include "common/ProgramFolder.h"

#include <dlfcn.h>

namespace zrv {

namespace {

template <typename Function> void Resolve(void* handle, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

std::filesystem::path HookLibraryFile() {
    return PrivateLibraryFolder() / HookLibraryFileName;
}

THookLibrary::~THookLibrary() {
    Unload();
}

THookLibrary::TLoadResult THookLibrary::Load(const std::filesystem::path& file) {
    Unload();
    loadError_.clear();
    // The path holds a slash, so the loader takes this file and searches nowhere else.
    handle_ = dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* error = dlerror();
        loadError_ = error != nullptr ? error : "dlopen failed";
        return TLoadResult::CannotLoad;
    }
    Resolve(handle_, "EnableKeyboardHook", EnableKeyboardHook);
    Resolve(handle_, "DisableKeyboardHook", DisableKeyboardHook);
    Resolve(handle_, "EnableMouseHook", EnableMouseHook);
    Resolve(handle_, "DisableMouseHook", DisableMouseHook);
    if (!EnableKeyboardHook || !DisableKeyboardHook || !EnableMouseHook || !DisableMouseHook) {
        loadError_ = file.string() + " lacks one of the four hook entry points";
        Unload();
        return TLoadResult::ExportsMissing;
    }
    Resolve(handle_, "KeyboardHookFd", KeyboardHookFd);
    Resolve(handle_, "DispatchKeyboardHook", DispatchKeyboardHook);
    Resolve(handle_, "GetKeyboardHookKeyState", GetKeyboardHookKeyState);
    Resolve(handle_, "KeyboardHookLastError", KeyboardHookLastError);
    return TLoadResult::Loaded;
}

void THookLibrary::Unload() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    ForgetEntries();
}

bool THookLibrary::CanDeliverEvents() const {
    return Loaded() && KeyboardHookFd && DispatchKeyboardHook && GetKeyboardHookKeyState &&
           KeyboardHookLastError;
}

void THookLibrary::ForgetEntries() {
    EnableKeyboardHook = nullptr;
    DisableKeyboardHook = nullptr;
    EnableMouseHook = nullptr;
    DisableMouseHook = nullptr;
    KeyboardHookFd = nullptr;
    DispatchKeyboardHook = nullptr;
    GetKeyboardHookKeyState = nullptr;
    KeyboardHookLastError = nullptr;
}

} // namespace zrv
