/*
 * Matches window classes to profile indices and turns the rule list into text and back. Edits and
 * lookups share one comparison that ignores ASCII case, so a class that finds its rule at lookup
 * also finds it for change or removal. Profile indices are 0-based in memory and 1-based in the
 * text. Decoding applies the class check itself; the editing functions take the class as given.
 */
#include "app/ApplicationRules.h"

#include "common/ProfileRecords.h"

#include <algorithm>
#include <charconv>

namespace zrv {

namespace {

bool SameClass(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many bytes from b as a has. Bytes outside
    // A-Z, UTF-8 sequences included, must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

auto FindRule(std::vector<ApplicationRule>& rules, std::string_view windowClass) {
    return std::find_if(rules.begin(), rules.end(), [&](const ApplicationRule& rule) {
        return SameClass(rule.windowClass, windowClass);
    });
}

} // namespace

std::string WindowClassProblem(std::string_view windowClass) {
    if (windowClass.empty())
        return "a window class cannot be empty";
    if (windowClass.size() > MaxWindowClassLength)
        return "a window class has at most " + std::to_string(MaxWindowClassLength) + " bytes";
    for (const char c : windowClass) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "a window class holds no control characters (tab, line break, ...)";
    }
    return {};
}

void SetRule(ApplicationRules& rules, std::string_view windowClass, int profileIndex) {
    const auto found = FindRule(rules.rules, windowClass);
    if (found != rules.rules.end()) {
        // The rule keeps its place, and so its precedence, and the spelling it was first given.
        found->profileIndex = profileIndex;
        return;
    }
    rules.rules.push_back({std::string(windowClass), profileIndex});
}

bool RemoveRule(ApplicationRules& rules, std::string_view windowClass) {
    const auto found = FindRule(rules.rules, windowClass);
    if (found == rules.rules.end())
        return false;
    rules.rules.erase(found);
    return true;
}

std::optional<int> ProfileForWindow(const ApplicationRules& rules,
                                    const std::vector<std::string>& windowClassNames) {
    // Rules form the outer loop, so rule order beats name order: with rules a, b and names {"b",
    // "a"}, rule a wins.
    for (const ApplicationRule& rule : rules.rules) {
        for (const std::string& name : windowClassNames) {
            if (SameClass(rule.windowClass, name))
                return rule.profileIndex;
        }
    }
    return rules.defaultProfile;
}

std::string EncodeRules(const std::vector<ApplicationRule>& rules) {
    std::string text;
    // A class containing a line break would split its line here, so classes must satisfy
    // WindowClassProblem to be read back.
    for (const ApplicationRule& rule : rules)
        text += rule.windowClass + '\t' + std::to_string(rule.profileIndex + 1) + '\n';
    return text;
}

bool DecodeRules(std::string_view text, std::vector<ApplicationRule>& rules, std::string& error) {
    // Rules collect here first, so a failure on a later line leaves the caller's list untouched.
    std::vector<ApplicationRule> decoded;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            error = "rule " + std::to_string(lineNumber) + " does not end with a line break";
            return false;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const size_t tab = line.rfind('\t');
        // Without a tab the class becomes empty and the line is refused below. An earlier tab
        // stays in the class and is refused as a control character.
        const std::string_view windowClass = line.substr(0, tab == line.npos ? 0 : tab);
        const std::string_view number = tab == line.npos ? line : line.substr(tab + 1);
        int profile = 0;
        const auto [rest, failure] =
            std::from_chars(number.data(), number.data() + number.size(), profile);
        const std::string classProblem = WindowClassProblem(windowClass);
        // The number must fill the rest of the line: "xterm<TAB>3" gives index 2, while "3x" stops
        // early and fails.
        if (tab == line.npos || !classProblem.empty() || failure != std::errc() ||
            rest != number.data() + number.size() || profile < 1 || profile > ProfileCount) {
            error = "rule " + std::to_string(lineNumber) + " is not CLASS<TAB>PROFILE 1..5";
            return false;
        }
        decoded.push_back({std::string(windowClass), profile - 1});
    }
    rules = std::move(decoded);
    return true;
}

} // namespace zrv
