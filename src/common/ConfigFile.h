// The installation settings file, config.ini in the program folder. Only read; every reader
// opens the file afresh, so the values in effect are those present when a component starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zrv {

// Where profiles are stored ("options" section).
struct TOptionsFromConfigFile {
    std::string ProfileRegFolder;   // registry key below HKEY_CURRENT_USER, "software\..."
    std::string ProfileFolder;      // folder of profile files, below the documents folder
    std::string ProfileNamePrefix;  // first part of profile names and file names
    std::string ProfileMacroFolder; // folder of the macro database, below the documents folder
};

// The profile manager's in-memory copy of the other installation options.
struct TOtherConfigValues {
    int32_t Nologo = 0;
    std::vector<std::pair<std::string, std::string>> HelpFile; // language code = document
};

// The driver package names and switches ("DEVICE" section).
struct TDeviceSection {
    std::string InfFileName = "usbqrmt00001.inf";
    std::string FileName = "usbqrmt00001.sys";
    std::string ServiceName = "usbqrmt00001";
    std::string ServiceNamex86 = "usbqrmt00001";
    std::string ServiceNamex64 = "usbqrmt00001";
    std::string DeviceName = "usbqrmt00001";
    int32_t WHQL = 0;
    int32_t X32WHQL = 0;
    int32_t UpperFilter = 0;
};

// Section names of the identifier lists.
constexpr std::string_view IncludeHIDDeviceListSection = "IncludeHIDDeviceList";
constexpr std::string_view DeviceListSection = "devicelist";
constexpr std::string_view UsbDeviceListSection = "usbdevicelist";
constexpr int MaxIdListEntries = 101;

// ProgramFolder() / "config.ini".
std::filesystem::path ConfigFilePath();

// The "options" section. A value that would lead a path out of its base folder (a ".."
// part, an absolute path, or a path separator inside the name prefix) is refused and the
// default used.
TOptionsFromConfigFile ReadOptionsFromConfigFile(const std::filesystem::path& iniFile);

// NoLogo from "OtherConfig" and every key of "HelpFiles" in file order.
TOtherConfigValues ReadOtherConfigFromConfigFile(const std::filesystem::path& iniFile);

// "id1", "id2", ... of a section, stopping at the first missing or empty key and after
// "id101" at the latest. Values stay in file order.
std::vector<std::string> ReadIdList(const std::filesystem::path& iniFile, std::string_view section);

// The "DEVICE" values with their defaults. File and device names that carry a path are
// refused and the default used.
TDeviceSection ReadDeviceSection(const std::filesystem::path& iniFile);

} // namespace zrv
