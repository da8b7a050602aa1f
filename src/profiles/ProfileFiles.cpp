#include "profiles/ProfileFiles.h"

#include "common/ProfileRecords.h"
#include "profiles/TDM.h"

#include <unistd.h>

#include <cstring>

namespace zrv {

namespace {

// The version field, or 0 when the file is too short to hold it.
int32_t VersionOf(const TuiProfile& file) {
    int32_t version = 0;
    if (file.Read(&version, sizeof version) != sizeof version) {
        return 0;
    }
    return version;
}

} // namespace

int ImportProfileFile(TDM& dm, const std::string& path) {
    TuiProfile file;
    if (!file.LoadStreamFromFile(path) || VersionOf(file) != ProfileFileVersion) {
        return ProfileImportWrongVersion;
    }
    dm.ReplaceCurrentProfileStream(std::move(file.Stream()));
    dm.SaveCurrentProfileInfoToRegistry();
    dm.SaveBackToProfileGroupSettingInfo();
    dm.SaveProfileGroupSettingInfoToRegistry();
    return ProfileImported;
}

bool CanCreateFilesIn(const std::string& folder) {
    std::string probe = (folder.empty() ? std::string(".") : folder);
    if (probe.back() != '/') {
        probe += '/';
    }
    probe += ".zrv-write-probe-XXXXXX";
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
    if (name.empty() || !CanCreateFilesIn(folder)) {
        return ProfileNotExported;
    }
    dm.SaveCurrentProfileInfoToFile(path);
    return ProfileExported;
}

} // namespace zrv
