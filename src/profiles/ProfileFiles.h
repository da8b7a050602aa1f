// Import and export of the current profile as a .pfd file: the operations behind the LOAD
// FILE and SAVE AS buttons, without their dialogs and message boxes.
#pragma once

#include <string>

namespace zrv {

class TDM;

enum ProfileImportResult : int {
    ProfileImported = 1,
    ProfileImportCancelled = 2, // the window's file dialog was cancelled
    ProfileImportWrongVersion = 3,
};

enum ProfileExportResult : int {
    ProfileNotExported = 0,
    ProfileExported = 1,
};

// The message of a wrong version and of an unwritable export folder.
inline constexpr const char* ProfileVersionIncorrectText =
    "GAMING MOUSE PROFILE VERSION INCORRECT!";
inline constexpr const char* NoPermissionToSaveText =
    "No permission to save file!please change directory!";

// Replaces the current profile with the file's content when its version field is 259 and
// saves it (registry, group record). The file is read once; the version is checked on those
// bytes, so the current profile is replaced whole or not at all. A missing file or one
// shorter than 4 bytes counts as a wrong version. Throws std::filesystem::filesystem_error
// when the file exists but cannot be read.
int ImportProfileFile(TDM& dm, const std::string& path);

// Writes the current profile's stored image to `path` after checking that its folder takes
// new files. Returns ProfileNotExported when it does not. Throws
// std::filesystem::filesystem_error when the write itself fails.
int ExportProfileFile(TDM& dm, const std::string& path);

// True when a new file can be created in `folder`: a uniquely named probe file is created
// and removed again, so nothing already in the folder can spoil the answer.
bool CanCreateFilesIn(const std::string& folder);

} // namespace zrv
