// TuiProfile: one in-memory byte stream persisted whole, either as one binary registry
// value (root, key path, value name = FileName) or as the file FilePath + FileName. The
// component knows nothing about the bytes; the profile manager decides when to write
// into it, load, save and read back.
#pragma once

#include "profiles/RegistryStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

using TMemoryStream = std::vector<uint8_t>;

class TuiProfile {
public:
    using TuiProfileOnRestoreToDefault = std::function<void(TMemoryStream& AStream)>;
    // The component sets bContinue to true before the call; false cancels the operation.
    using TuiProfileEvent = std::function<void(TMemoryStream& AStream, bool& bContinue)>;
    using TuiProfileEvent2 = std::function<void(const TMemoryStream& AStream)>;

    TuiProfile() = default;
    TuiProfile(const TuiProfile&) = delete;
    TuiProfile& operator=(const TuiProfile&) = delete;

    uint32_t RootKey() const { return FRootKey; }
    void SetRootKey(uint32_t value) { FRootKey = value; }
    const std::string& KeyPath() const { return FKeyPath; }
    void SetKeyPath(const std::string& value) { FKeyPath = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // Folder of the file; kept with a final '/'.
    const std::string& FilePath() const { return FFilePath; }
    // Ignored when the folder does not exist; a missing final '/' is added.
    void SetFilePath(const std::string& value);

    // The size last set here or recorded by Write.
    int64_t Size() const { return FSize; }
    void SetSize(int64_t value);

    // Copies Count bytes to the front of the stream; never shortens it. Returns Count.
    int Write(const void* Buffer, int Count);
    // Write of `count` zero bytes, without a buffer of zeros to copy from.
    void ZeroFill(size_t count);
    // Copies min(Count, stream size) bytes from the front; returns that number.
    int Read(void* Buffer, int Count) const;

    bool LoadStreamFromRegistry();
    bool SaveStreamToRegistry();
    bool LoadStreamFromFile();
    bool LoadStreamFromFile(const std::string& strFilewithpath);
    // A file that already holds exactly the stream's bytes is left as it is.
    bool SaveStreamToFile();
    bool SaveStreamToFile(const std::string& strFileWithPath);
    bool PreSaveStreamToFile(const std::string& strFileWithPath);
    void RestoreToDefault();

    const TMemoryStream& Stream() const { return FMemoryStream; }
    TMemoryStream& Stream() { return FMemoryStream; }

    // The registry this component uses; the current user's store unless set.
    void SetRegistry(std::shared_ptr<RegistryStore> registry) { registry_ = std::move(registry); }
    RegistryStore& Registry();

    TuiProfileOnRestoreToDefault OnRestoreToDefault;
    TuiProfileEvent OnBeforeSaveToRegistry;
    TuiProfileEvent OnBeforeSaveToFile;
    TuiProfileEvent OnBeforeLoadFromRegistry;
    TuiProfileEvent OnBeforeLoadFromFile;
    TuiProfileEvent2 OnAfterSaveToRegistry;
    TuiProfileEvent2 OnAfterSaveToFile;
    TuiProfileEvent2 OnAfterLoadFromRegistry;
    TuiProfileEvent2 OnAfterLoadFromFile;

private:
    bool Continues(const TuiProfileEvent& before);
    bool HasRegistryLocation() const;

    TMemoryStream FMemoryStream;
    uint32_t FRootKey = 0;
    std::string FKeyPath;
    std::string FFileName;
    std::string FFilePath;
    int64_t FSize = 0;
    std::shared_ptr<RegistryStore> registry_;
};

// Splits a full path into its folder (with final '/') and file name.
void SplitFolderAndName(const std::string& path, std::string& folder, std::string& name);

// Creates the folder when missing, one level only (its parent must exist). False when it
// is missing and cannot be created.
bool EnsureFolderOneLevel(const std::string& folder);

} // namespace zrv
