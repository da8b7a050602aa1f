/*
 * Turns a file into the current profile and back. An import reads the file once into memory,
 * checks those same bytes, and only then hands them to the TDM object, so a rejected file leaves
 * the current profile as it was. Failures travel as a ProfileFileContent whose Problem field
 * selects the wording of the message. An export first proves that the folder takes new files, then
 * lets TDM write.
 */
#include "profiles/ProfileFiles.h"

#include "common/DebugLog.h"
#include "common/OutsideFile.h"
#include "common/ProfileRecords.h"
#include "profiles/TDM.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace zrv {

namespace {

// Bytes stays empty and Error stays 0 here; ReadProfileFile adds the errno value afterwards.
ProfileFileContent Problem(ProfileFileProblem problem, uint64_t size = 0) {
    ProfileFileContent content;
    content.Problem = problem;
    content.Size = size;
    return content;
}

ProfileFileProblem ProblemOf(OutsideFileStatus status) {
    switch (status) {
    case OutsideFileStatus::NotFound:
        return ProfileFileProblem::NotFound;
    case OutsideFileStatus::NotRegularFile:
        return ProfileFileProblem::NotRegularFile;
    case OutsideFileStatus::TooLarge:
        return ProfileFileProblem::TooLarge;
    case OutsideFileStatus::Unreadable:
        return ProfileFileProblem::Unreadable;
    case OutsideFileStatus::Read:
        break;
    }
    return ProfileFileProblem::None;
}

} // namespace

// Size is recorded before the vector is moved from, and Bytes is filled only when both checks
// pass. An empty file ends as TooShort with Size 0.
ProfileFileContent CheckProfileFileBytes(std::vector<uint8_t> bytes) {
    ProfileFileContent content;
    content.Size = bytes.size();
    if (bytes.size() < sizeof(int32_t)) {
        content.Problem = ProfileFileProblem::TooShort;
        return content;
    }
    // Copied rather than cast, since the buffer is plain bytes. The field is read in the machine's
    // own byte order: on a little-endian one, 03 01 00 00 gives 3 + 256 = 259.
    std::memcpy(&content.Version, bytes.data(), sizeof(int32_t));
    if (content.Version != ProfileFileVersion) {
        content.Problem = ProfileFileProblem::WrongVersion;
        return content;
    }
    content.Bytes = std::move(bytes);
    return content;
}

ProfileFileContent ReadProfileFile(const std::string& path) {
    OutsideFileContent file = ReadOutsideFile(path, MaxProfileFileSize);
    if (file.Status != OutsideFileStatus::Read) {
        ProfileFileContent content = Problem(ProblemOf(file.Status), file.Size);
        content.Error = file.Error;
        return content;
    }
    return CheckProfileFileBytes(std::move(file.Bytes));
}

std::string DescribeProfileFileProblem(const ProfileFileContent& content, const std::string& path) {
    const std::string name = "'" + path + "'";
    switch (content.Problem) {
    case ProfileFileProblem::None:
        return name + " is a profile file";
    case ProfileFileProblem::NotFound:
        return name + " does not exist";
    case ProfileFileProblem::NotRegularFile:
        return name + " is not a regular file";
    case ProfileFileProblem::TooLarge:
        return name + " is larger than " + std::to_string(MaxProfileFileSize) +
               " bytes, too large for a profile file";
    case ProfileFileProblem::TooShort:
        return name + " is too short for a profile file: " + std::to_string(content.Size) +
               " bytes";
    case ProfileFileProblem::WrongVersion:
        return name + " has profile version " + std::to_string(content.Version) +
               "; this program reads version " + std::to_string(ProfileFileVersion);
    case ProfileFileProblem::Unreadable:
        return name + " cannot be read: " + std::strerror(content.Error);
    }
    return name;
}

int ImportProfileFile(TDM& dm, const std::string& path, ProfileImportProblem* problem) {
    ProfileFileContent content = ReadProfileFile(path);
    // Must come before the general branch below, which would otherwise turn a read error into an
    // ordinary return code.
    if (content.Problem == ProfileFileProblem::Unreadable) {
        throw std::filesystem::filesystem_error(
            "cannot read file", path, std::error_code(content.Error, std::generic_category()));
    }
    if (content.Problem != ProfileFileProblem::None) {
        const std::string text = DescribeProfileFileProblem(content, path);
        DebugLog("profile import: %s", text.c_str());
        // Written only on this path: after a success or an exception the caller's struct keeps
        // what it held.
        if (problem != nullptr) {
            *problem = {content.Problem, text};
        }
        return ProfileImportWrongVersion;
    }
    ImportProfileContent(dm, std::move(content.Bytes));
    return ProfileImported;
}

void ImportProfileContent(TDM& dm, std::vector<uint8_t> bytes) {
    // The replacement goes first so that the saves after it work on the new bytes.
    dm.ReplaceCurrentProfileStream(std::move(bytes));
    dm.SaveCurrentProfileInfoToRegistry();
    dm.SaveBackToProfileGroupSettingInfo();
    dm.SaveProfileGroupSettingInfoToRegistry();
}

bool CanCreateFilesIn(const std::string& folder) {
    std::string probe = (folder.empty() ? std::string(".") : folder);
    if (probe.back() != '/') {
        probe += '/';
    }
    probe += ".zrv-write-probe-XXXXXX";
    // mkstemp replaces the six X's in place, hence the writable string, and creates the file only
    // under a name not yet taken. The unlink below relies on that filled-in name.
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

int ExportProfileFile(TDM& dm, const std::string& path) {
    if (path.empty()) {
        return ProfileNotExported;
    }
    std::string folder;
    std::string name;
    SplitFolderAndName(path, folder, name);
    // The name is tested first, so a path without one creates no probe file.
    if (name.empty() || !CanCreateFilesIn(folder)) {
        return ProfileNotExported;
    }
    // The probe speaks only for new files in the folder; this write can still fail, for instance
    // on a full disk.
    dm.SaveCurrentProfileInfoToFile(path);
    return ProfileExported;
}

} // namespace zrv
