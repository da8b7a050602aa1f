// Import and export of the current profile as a .pfd file: the operations behind the LOAD
// FILE and SAVE AS buttons, without their dialogs and message boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// A profile file may be shorter or longer than the record (the stream takes what the file
// holds), but not without bound: the whole file goes into the registry and into every later
// export. A few times the record is plenty.
inline constexpr uint64_t MaxProfileFileSize = 1024 * 1024;

// What is wrong with a file offered as a profile, when something is.
enum class ProfileFileProblem {
    None,
    NotFound,
    NotRegularFile,
    TooLarge,     // above MaxProfileFileSize
    TooShort,     // fewer than the 4 bytes of the version field
    WrongVersion, // the version field is not 259
    Unreadable,   // the file exists but cannot be opened or read
};

struct ProfileFileContent {
    ProfileFileProblem Problem = ProfileFileProblem::None;
    std::vector<uint8_t> Bytes; // the whole file when Problem is None
    uint64_t Size = 0;          // bytes found (TooLarge: at least that many)
    int32_t Version = 0;        // WrongVersion: the version found
    int Error = 0;              // Unreadable: the errno value
};

// Checks bytes already read: the version field must be there and be 259.
ProfileFileContent CheckProfileFileBytes(std::vector<uint8_t> bytes);

// Reads and checks a file the user names: a regular file of at most MaxProfileFileSize bytes,
// opened without blocking, whose version field is 259.
ProfileFileContent ReadProfileFile(const std::string& path);

// One line for people: "'PATH' is not a regular file", "'PATH' has profile version 258; this
// program reads version 259", ...
std::string DescribeProfileFileProblem(const ProfileFileContent& content, const std::string& path);

// Why an import did not happen.
struct ProfileImportProblem {
    ProfileFileProblem Problem = ProfileFileProblem::None;
    std::string Text; // DescribeProfileFileProblem
};

// Replaces the current profile with the file's content when its version field is 259 and
// saves it (registry, group record). The file is read once; the version is checked on those
// bytes, so the current profile is replaced whole or not at all. Every problem of the file
// (missing, not a regular file, too large, too short, wrong version) gives
// ProfileImportWrongVersion, the window's one answer; `problem` (when given) then says what
// it was, and the debug log says it too. Throws std::filesystem::filesystem_error when the
// file exists but cannot be read.
int ImportProfileFile(TDM& dm, const std::string& path, ProfileImportProblem* problem = nullptr);

// The import of bytes that passed CheckProfileFileBytes: they replace the current profile,
// which is saved.
void ImportProfileContent(TDM& dm, std::vector<uint8_t> bytes);

// Writes the current profile's stored image to `path` after checking that its folder takes
// new files. Returns ProfileNotExported when it does not. Throws
// std::filesystem::filesystem_error when the write itself fails.
int ExportProfileFile(TDM& dm, const std::string& path);

// True when a new file can be created in `folder`: a uniquely named probe file is created
// and removed again, so nothing already in the folder can spoil the answer.
bool CanCreateFilesIn(const std::string& folder);

} // namespace zrv
