// Windows language identifiers ("short IDs": four upper-case hex digits such as "0409") and
// their POSIX locale names, and the language of the running process.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zrv {

struct LanguageIdEntry {
    uint16_t id;       // Windows language identifier, e.g. 0x0804
    const char* posix; // POSIX locale name without encoding, e.g. "zh_CN"
};

// The known languages, most used first. English (United States) is the first row.
std::span<const LanguageIdEntry> LanguageIdTable();

// "0804" for 0x0804.
std::string FormatLanguageId(uint16_t id);

// The short ID of a POSIX locale name such as "de_DE.UTF-8" or "sr_RS@latin": the encoding
// and modifier are ignored; an unknown territory falls back to the first row of the same
// language ("de_LU" -> "0407"). Empty when the language is unknown (also "C" and "POSIX").
std::string LanguageIdFromLocaleName(std::string_view localeName);

// The POSIX locale name of a short ID ("0804" -> "zh_CN"), case-insensitive hex; empty when
// the ID is not in the table.
std::string LocaleNameFromLanguageId(std::string_view shortId);

// The language of the process locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG,
// as a short ID; "0409" when none is set or the language is unknown.
std::string SystemLanguageId();

} // namespace zrv
