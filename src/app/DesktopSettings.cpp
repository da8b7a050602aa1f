#include "app/DesktopSettings.h"

#include "common/ProfileRecords.h"
#include "profiles/RegistryStore.h"

#include <span>

namespace zrv {

namespace {

// No default profile is stored as 0, profile N as N.
constexpr uint32_t NoDefaultProfile = 0;

std::optional<uint32_t> ReadDword(RegistryStore& registry, const std::string& keyPath,
                                  const char* name) {
    const auto value = registry.ReadValue(HKEY_CURRENT_USER, keyPath, name);
    if (!value || value->Type != REG_DWORD || value->Data.size() != 4)
        return std::nullopt;
    const auto& d = value->Data;
    return uint32_t{d[0]} | uint32_t{d[1]} << 8 | uint32_t{d[2]} << 16 | uint32_t{d[3]} << 24;
}

} // namespace

DesktopSettings::DesktopSettings(RegistryStore& registry, std::string keyPath)
    : registry_(registry), keyPath_(std::move(keyPath)) {}

bool DesktopSettings::ShowChanges() const {
    return ReadDword(registry_, keyPath_, ShowChangesValueName).value_or(1) != 0;
}

bool DesktopSettings::SetShowChanges(bool on) {
    return registry_.WriteDword(HKEY_CURRENT_USER, keyPath_, ShowChangesValueName, on ? 1 : 0);
}

bool DesktopSettings::LoadRules(ApplicationRules& rules, std::string& error) const {
    rules = {};
    ApplicationRules loaded;
    if (const auto stored =
            registry_.ReadValue(HKEY_CURRENT_USER, keyPath_, ApplicationRulesValueName)) {
        const std::string text(stored->Data.begin(), stored->Data.end());
        if (stored->Type != REG_BINARY || !DecodeRules(text, loaded.rules, error)) {
            if (stored->Type != REG_BINARY)
                error = "the value is not a list of rules";
            error = "the stored profiles per application cannot be read: " + error;
            return false;
        }
    }
    if (registry_.ReadValue(HKEY_CURRENT_USER, keyPath_, ApplicationDefaultValueName)) {
        const auto number = ReadDword(registry_, keyPath_, ApplicationDefaultValueName);
        if (!number || *number > static_cast<uint32_t>(ProfileCount)) {
            error = "the stored default profile per application cannot be read: it is not 1..5";
            return false;
        }
        if (*number != NoDefaultProfile)
            loaded.defaultProfile = static_cast<int>(*number) - 1;
    }
    rules = std::move(loaded);
    return true;
}

bool DesktopSettings::SaveRules(const ApplicationRules& rules) {
    const std::string text = EncodeRules(rules.rules);
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const uint32_t number =
        rules.defaultProfile ? static_cast<uint32_t>(*rules.defaultProfile + 1) : NoDefaultProfile;
    return registry_.WriteBinary(HKEY_CURRENT_USER, keyPath_, ApplicationRulesValueName, bytes) &&
           registry_.WriteDword(HKEY_CURRENT_USER, keyPath_, ApplicationDefaultValueName, number);
}

} // namespace zrv
