// The program-wide settings of the desktop features, kept beside the all-settings record
// under the profile registry key: whether zrvmon shows the mouse's own changes on screen, and
// the profiles per application. Each is a value of its own, so the stored records keep
// their layout.
#pragma once

#include "app/ApplicationRules.h"

#include <string>

namespace zrv {

class RegistryStore;

inline constexpr const char* ShowChangesValueName = "ShowMouseChanges";
inline constexpr const char* ApplicationRulesValueName = "ApplicationRules";
inline constexpr const char* ApplicationDefaultValueName = "ApplicationRulesDefault";

class DesktopSettings {
public:
    // keyPath: the profile registry key (ProfileRegFolder of config.ini).
    DesktopSettings(RegistryStore& registry, std::string keyPath);

    // On when never set.
    bool ShowChanges() const;
    bool SetShowChanges(bool on);

    // False (and `error` says why) when the stored rules cannot be read; `rules` is then
    // left empty and nothing should be written over them.
    bool LoadRules(ApplicationRules& rules, std::string& error) const;
    // Both values in one go; false when the store did not take them.
    bool SaveRules(const ApplicationRules& rules);

private:
    RegistryStore& registry_;
    std::string keyPath_;
};

} // namespace zrv
