#include "common/ConfigFile.h"

#include "common/DebugLog.h"
#include "common/IniFile.h"
#include "common/ProgramFolder.h"

namespace zrv {

namespace {

constexpr std::string_view OptionsSection = "options";
constexpr std::string_view RegistryPrefix = "software\\";
constexpr std::string_view DefaultRegFolder = "software\\zrvgmmouse";
constexpr std::string_view DefaultProfileFolder = "ZRVProfile";
constexpr std::string_view DefaultProfilePrefix = "ZRVProfile";
constexpr std::string_view DefaultMacroFolder = "MacroDB";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasControlCharacter(std::string_view value) {
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// A relative path that stays inside its base folder: not absolute (no leading separator, no
// drive letter), no ".." part, no control characters.
bool StaysInsideBase(std::string_view value) {
    if (HasControlCharacter(value)) {
        return false;
    }
    if (!value.empty() && IsSeparator(value.front())) {
        return false;
    }
    if (value.size() >= 2 && value[1] == ':') {
        return false;
    }
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = start;
        while (end < value.size() && !IsSeparator(value[end])) {
            ++end;
        }
        if (value.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// A single name: a safe path without any separator.
bool IsPlainName(std::string_view value) {
    return StaysInsideBase(value) && value.find_first_of("/\\") == std::string_view::npos &&
           value != "." && value != "..";
}

using Check = bool (*)(std::string_view);

std::string ReadChecked(const IniFile& ini, std::string_view section, std::string_view key,
                        std::string_view defaultValue, Check isAcceptable) {
    auto value = ini.ReadString(section, key, defaultValue);
    if (!isAcceptable(value)) {
        DebugLog("config.ini: [%.*s] %.*s=\"%s\" refused (it would leave its folder); "
                 "using \"%.*s\"",
                 int(section.size()), section.data(), int(key.size()), key.data(), value.c_str(),
                 int(defaultValue.size()), defaultValue.data());
        return std::string(defaultValue);
    }
    return value;
}

} // namespace

std::filesystem::path ConfigFilePath() {
    return ProgramFolder() / "config.ini";
}

TOptionsFromConfigFile ReadOptionsFromConfigFile(const std::filesystem::path& iniFile) {
    const auto ini = IniFile::Load(iniFile);
    TOptionsFromConfigFile options;
    // The registry folder gets the "software\" prefix, the default included.
    options.ProfileRegFolder =
        std::string(RegistryPrefix) +
        ReadChecked(ini, OptionsSection, "ProfileRegFolder", DefaultRegFolder, StaysInsideBase);
    options.ProfileFolder =
        ReadChecked(ini, OptionsSection, "profileFolder", DefaultProfileFolder, StaysInsideBase);
    options.ProfileNamePrefix =
        ReadChecked(ini, OptionsSection, "profilePrefix", DefaultProfilePrefix, IsPlainName);
    options.ProfileMacroFolder =
        ReadChecked(ini, OptionsSection, "profileMacroFolder", DefaultMacroFolder, StaysInsideBase);
    return options;
}

TOtherConfigValues ReadOtherConfigFromConfigFile(const std::filesystem::path& iniFile) {
    const auto ini = IniFile::Load(iniFile);
    TOtherConfigValues values;
    values.Nologo = ini.ReadInteger("OtherConfig", "NoLogo", 0);
    values.HelpFile = ini.SectionValues("HelpFiles");
    return values;
}

std::vector<std::string> ReadIdList(const std::filesystem::path& iniFile,
                                    std::string_view section) {
    const auto ini = IniFile::Load(iniFile);
    std::vector<std::string> ids;
    for (int index = 1; index <= MaxIdListEntries; ++index) {
        auto value = ini.ReadString(section, "id" + std::to_string(index), "");
        if (value.empty()) {
            break;
        }
        ids.push_back(std::move(value));
    }
    return ids;
}

TDeviceSection ReadDeviceSection(const std::filesystem::path& iniFile) {
    const auto ini = IniFile::Load(iniFile);
    const TDeviceSection defaults;
    TDeviceSection device;
    const auto name = [&](std::string_view key, const std::string& fallback) {
        return ReadChecked(ini, "DEVICE", key, fallback, IsPlainName);
    };
    device.InfFileName = name("InfFileName", defaults.InfFileName);
    device.FileName = name("FileName", defaults.FileName);
    device.ServiceName = name("ServiceName", defaults.ServiceName);
    device.ServiceNamex86 = name("ServiceNamex86", defaults.ServiceNamex86);
    device.ServiceNamex64 = name("ServiceNamex64", defaults.ServiceNamex64);
    device.DeviceName = name("DeviceName", defaults.DeviceName);
    device.WHQL = ini.ReadInteger("DEVICE", "WHQL", defaults.WHQL);
    device.X32WHQL = ini.ReadInteger("DEVICE", "X32WHQL", defaults.X32WHQL);
    device.UpperFilter = ini.ReadInteger("DEVICE", "UpperFilter", defaults.UpperFilter);
    return device;
}

} // namespace zrv
