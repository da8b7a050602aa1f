// Profiles per application: rules that map a window class to a profile, and the profile
// used when no rule matches. Plain data and functions; DesktopSettings stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// A window class of at most this many bytes; longer names are no window class.
constexpr std::size_t MaxWindowClassLength = 256;

struct ApplicationRule {
    std::string windowClass; // compared without regard to ASCII case
    int profileIndex = 0;    // 0..4
    bool operator==(const ApplicationRule&) const = default;
};

struct ApplicationRules {
    std::vector<ApplicationRule> rules; // in the order they were added, one per class
    std::optional<int> defaultProfile;  // 0..4; none: windows without a rule change nothing
    bool operator==(const ApplicationRules&) const = default;

    bool empty() const { return rules.empty() && !defaultProfile; }
};

// Empty text when `windowClass` can be a rule's class; otherwise why not. A class is
// 1..256 bytes of UTF-8 without control characters.
std::string WindowClassProblem(std::string_view windowClass);

// Adds the rule, or gives an existing rule of that class the new profile.
void SetRule(ApplicationRules& rules, std::string_view windowClass, int profileIndex);
// False when no rule has that class.
bool RemoveRule(ApplicationRules& rules, std::string_view windowClass);

// The profile for a window whose WM_CLASS holds these names (instance and class; either may
// match a rule): the first rule that matches one of them, else the default profile.
std::optional<int> ProfileForWindow(const ApplicationRules& rules,
                                    const std::vector<std::string>& windowClassNames);

// The stored form: one rule a line, "CLASS<TAB>PROFILE NUMBER 1..5".
std::string EncodeRules(const std::vector<ApplicationRule>& rules);
// Reads the stored form; false (with the line and what is wrong in `error`) when any line is
// not a rule, so a damaged value is never taken half.
bool DecodeRules(std::string_view text, std::vector<ApplicationRule>& rules, std::string& error);

} // namespace zrv
