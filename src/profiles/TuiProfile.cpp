/*
 * Moves one byte buffer whole between memory, a registry value and a file. A load or save asks its
 * OnBefore handler, which may cancel, does the transfer, and calls its OnAfter handler once that
 * has succeeded. A false result covers a cancelled operation, a location not set and a source that
 * is absent. Loads replace the buffer but leave FSize alone, so Size() and the length of Stream()
 * can differ until the next Write or ZeroFill.
 */
#include "profiles/TuiProfile.h"

#include "common/DebugLog.h"
#include "profiles/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zrv {

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_directory(path, ignored);
}

// Only a regular file can be loaded: a pipe would block the reader until some other
// program writes to it, and a device such as /dev/zero never ends.
bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

void AppendSeparator(std::string& folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
}

} // namespace

// Folder and name joined give the path again: "/a/b.pfd" splits into "/a/" and "b.pfd", "b.pfd"
// has an empty folder, and "/a/" has an empty name.
void SplitFolderAndName(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
}

bool EnsureFolderOneLevel(const std::string& folder) {
    // An empty folder comes from a bare file name, which needs no folder made.
    if (folder.empty() || IsFolder(folder)) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        DebugLog("cannot create folder %s: %s", folder.c_str(), error.message().c_str());
    }
    // The folder is looked up again because create_directory reports no error for one that already
    // exists, so its own result would not tell enough.
    return !error && IsFolder(folder);
}

void TuiProfile::SetFilePath(const std::string& value) {
    // A folder that does not exist leaves the old path in force; the caller gets no result and can
    // only compare FilePath().
    if (value == FFilePath || !IsFolder(value)) {
        return;
    }
    FFilePath = value;
    AppendSeparator(FFilePath);
}

void TuiProfile::SetSize(int64_t value) {
    // The comparison is with the recorded size, not the buffer's length, so repeating the same
    // size does not resize a buffer that a load has replaced.
    if (value == FSize || value < 0) {
        return;
    }
    FSize = value;
    FMemoryStream.resize(static_cast<size_t>(value));
}

int TuiProfile::Write(const void* Buffer, int Count) {
    // Nothing is copied for a zero or negative Count, but FSize still catches up with the buffer.
    if (Count <= 0) {
        FSize = static_cast<int64_t>(FMemoryStream.size());
        return 0;
    }
    const auto count = static_cast<size_t>(Count);
    if (FMemoryStream.size() < count) {
        FMemoryStream.resize(count);
    }
    // Bytes past Count keep their old values: writing 4 bytes into a stream of 10 changes bytes 0
    // to 3, and Size() is 10.
    std::memcpy(FMemoryStream.data(), Buffer, count);
    FSize = static_cast<int64_t>(FMemoryStream.size());
    return Count;
}

void TuiProfile::ZeroFill(size_t count) {
    // Taken before the resize, so that only old bytes are cleared by hand. With 5 bytes and a
    // count of 8, the resize adds 3 zeros and the fill clears the first 5; with a count of 3, the
    // last 2 bytes stay.
    const size_t present = std::min(count, FMemoryStream.size());
    if (FMemoryStream.size() < count) {
        FMemoryStream.resize(count); // bytes added come zeroed
    }
    std::fill_n(FMemoryStream.begin(), present, uint8_t{0});
    FSize = static_cast<int64_t>(FMemoryStream.size());
}

int TuiProfile::Read(void* Buffer, int Count) const {
    if (Count <= 0) {
        return 0;
    }
    const size_t copied = std::min(static_cast<size_t>(Count), FMemoryStream.size());
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    // When the stream is short, the rest of Buffer is left untouched, so callers need the returned
    // number.
    if (copied > 0) {
        std::memcpy(Buffer, FMemoryStream.data(), copied);
    }
    return static_cast<int>(copied);
}

RegistryStore& TuiProfile::Registry() {
    if (!registry_) {
        registry_ = RegistryStore::ForCurrentUser();
    }
    return *registry_;
}

// Without a handler the operation goes on. A handler gets the live buffer, so what it changes
// before a save is what gets saved.
bool TuiProfile::Continues(const TuiProfileEvent& before) {
    bool bContinue = true;
    if (before) {
        before(FMemoryStream, bContinue);
    }
    return bContinue;
}

bool TuiProfile::HasRegistryLocation() const {
    return RegistryStore::IsValidRoot(FRootKey) && !FKeyPath.empty() && !FFileName.empty();
}

bool TuiProfile::LoadStreamFromRegistry() {
    // The handler runs before the location is checked, so it can still set the key or the name
    // itself.
    if (!Continues(OnBeforeLoadFromRegistry) || !HasRegistryLocation()) {
        return false;
    }
    RegistryStore& registry = Registry();
    if (!registry.OpenKey(FRootKey, FKeyPath, true)) {
        return false;
    }
    auto value = registry.ReadValue(FRootKey, FKeyPath, FFileName);
    if (!value) {
        return false;
    }
    // A value of another type is an exception, not a false result, and it is thrown before the
    // buffer is replaced.
    if (value->Type != REG_BINARY) {
        throw RegistryError("registry value '" + FFileName + "' is not binary data");
    }
    // The stream adopts the stored size, whatever the owner's record size is.
    FMemoryStream = std::move(value->Data);
    if (OnAfterLoadFromRegistry) {
        OnAfterLoadFromRegistry(FMemoryStream);
    }
    return true;
}

bool TuiProfile::SaveStreamToRegistry() {
    if (!Continues(OnBeforeSaveToRegistry) || !HasRegistryLocation()) {
        return false;
    }
    RegistryStore& registry = Registry();
    if (!registry.OpenKey(FRootKey, FKeyPath, true) ||
        !registry.WriteBinary(FRootKey, FKeyPath, FFileName, FMemoryStream)) {
        return false;
    }
    if (OnAfterSaveToRegistry) {
        OnAfterSaveToRegistry(FMemoryStream);
    }
    return true;
}

bool TuiProfile::LoadStreamFromFile() {
    if (!Continues(OnBeforeLoadFromFile) || FFilePath.empty()) {
        return false;
    }
    AppendSeparator(FFilePath);
    const std::string path = FFilePath + FFileName;
    if (!FileExists(path)) {
        return false;
    }
    FMemoryStream = ReadWholeFile(path);
    if (OnAfterLoadFromFile) {
        OnAfterLoadFromFile(FMemoryStream);
    }
    return true;
}

bool TuiProfile::LoadStreamFromFile(const std::string& strFilewithpath) {
    // The first check spares the handler a call for a file that is absent; the second is needed
    // because the handler may have removed or replaced the file.
    if (!FileExists(strFilewithpath) || !Continues(OnBeforeLoadFromFile) ||
        !FileExists(strFilewithpath)) {
        return false;
    }
    FMemoryStream = ReadWholeFile(strFilewithpath);
    if (OnAfterLoadFromFile) {
        OnAfterLoadFromFile(FMemoryStream);
    }
    return true;
}

bool TuiProfile::SaveStreamToFile() {
    if (!Continues(OnBeforeSaveToFile) || FFilePath.empty()) {
        return false;
    }
    AppendSeparator(FFilePath);
    WriteFileAtomicallyIfChanged(FFilePath + FFileName, FMemoryStream);
    if (OnAfterSaveToFile) {
        OnAfterSaveToFile(FMemoryStream);
    }
    return true;
}

bool TuiProfile::SaveStreamToFile(const std::string& strFileWithPath) {
    std::string folder;
    std::string name;
    SplitFolderAndName(strFileWithPath, folder, name);
    // The folder is made before the handler is asked, so a cancelled save can leave a new folder
    // behind. FilePath and FileName are not changed by this overload.
    if (!EnsureFolderOneLevel(folder) || !Continues(OnBeforeSaveToFile)) {
        return false;
    }
    WriteFileAtomicallyIfChanged(strFileWithPath, FMemoryStream);
    if (OnAfterSaveToFile) {
        OnAfterSaveToFile(FMemoryStream);
    }
    return true;
}

// Writes no file: it makes the folder and sets the location for a later SaveStreamToFile(). A bare
// name leaves FFilePath empty, and that later save then returns false.
bool TuiProfile::PreSaveStreamToFile(const std::string& strFileWithPath) {
    std::string folder;
    std::string name;
    SplitFolderAndName(strFileWithPath, folder, name);
    if (!EnsureFolderOneLevel(folder)) {
        return false;
    }
    FFilePath = folder;
    FFileName = name;
    return true;
}

// Changes the buffer only, through the handler; saving the defaults is a separate call.
void TuiProfile::RestoreToDefault() {
    if (OnRestoreToDefault) {
        OnRestoreToDefault(FMemoryStream);
    }
}

} // namespace zrv
