// A read-only initialization file with the semantics of the Windows profile functions:
// section and key names compare case-insensitively (ASCII), the first occurrence of a key
// wins, lines starting with ';' are comments, names and values are trimmed, and a missing
// or unreadable file reads as empty. UTF-8 (with or without BOM) and UTF-16 LE with BOM are
// accepted; invalid sequences become U+FFFD. Only the first MaxBytes of a file are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zrv {

class IniFile {
public:
    using NameValue = std::pair<std::string, std::string>;

    static constexpr size_t MaxBytes = 1 << 20;

    static IniFile Load(const std::filesystem::path& file);
    static IniFile Parse(std::string_view bytes);

    // The value of a key, or nothing when the section or key is absent. A present key with
    // an empty value yields an empty string.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Decimal with optional sign, or hexadecimal with "0x" or "$"; anything else (and
    // values outside Int32) gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // Every key of a section with its value, in file order (the first occurrence of each key).
    std::vector<NameValue> SectionValues(std::string_view section) const;

    bool HasSection(std::string_view section) const;

private:
    struct Section {
        std::vector<NameValue> entries;                 // file order
        std::unordered_map<std::string, size_t> byName; // lower-case key -> entry
    };

    const Section* FindSection(std::string_view name) const;
    Section& SectionFor(std::string_view name);
    void ParseText(std::string_view text);
    void ParseLine(std::string_view line, Section*& current);

    std::unordered_map<std::string, Section> FSections; // lower-case name -> section
};

} // namespace zrv
