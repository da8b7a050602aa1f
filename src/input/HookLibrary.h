// Loading libuiHook.so at run time: the file beside the programs (lib/zrv when installed), its four
// required entry points, and the ones a global hook on this system also needs to deliver events.
#pragma once

#include "input/hook/UiHook.h"

#include <filesystem>
#include <string>

namespace zrv {

constexpr const char* HookLibraryFileName = "libuiHook.so";

// <exe folder>/libuiHook.so in the build tree, <prefix>/lib/zrv/libuiHook.so when installed.
std::filesystem::path HookLibraryFile();

// The message shown once per capturing component when the library cannot be loaded; both
// are translation keys.
constexpr const char* HookLibraryMissingCaption = "Error";
constexpr const char* HookLibraryMissingText = "libuiHook.so can not be found!";

class THookLibrary {
public:
    enum class TLoadResult { Loaded, CannotLoad, ExportsMissing };

    THookLibrary() = default;
    ~THookLibrary();
    THookLibrary(const THookLibrary&) = delete;
    THookLibrary& operator=(const THookLibrary&) = delete;

    // The loader counts each load of the same file, so every component may load and unload
    // on its own.
    TLoadResult Load(const std::filesystem::path& file);
    void Unload();

    bool Loaded() const { return handle_ != nullptr; }
    // The event descriptor, dispatch and key state exports are there too.
    bool CanDeliverEvents() const;
    // Why the last Load failed, for the debug log.
    const std::string& LoadError() const { return loadError_; }

    decltype(&::EnableKeyboardHook) EnableKeyboardHook = nullptr;
    decltype(&::DisableKeyboardHook) DisableKeyboardHook = nullptr;
    decltype(&::EnableMouseHook) EnableMouseHook = nullptr;
    decltype(&::DisableMouseHook) DisableMouseHook = nullptr;
    decltype(&::KeyboardHookFd) KeyboardHookFd = nullptr;
    decltype(&::DispatchKeyboardHook) DispatchKeyboardHook = nullptr;
    decltype(&::GetKeyboardHookKeyState) GetKeyboardHookKeyState = nullptr;
    decltype(&::KeyboardHookLastError) KeyboardHookLastError = nullptr;

private:
    void ForgetEntries();

    void* handle_ = nullptr;
    std::string loadError_;
};

} // namespace zrv
