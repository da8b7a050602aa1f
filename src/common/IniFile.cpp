/*
 * Turns the bytes of an initialization file into sections held in memory and answers lookups from
 * them. Load reads the bytes and passes them to Parse, which decodes them to UTF-8 and feeds them
 * line by line to ParseLine. Names are lowered both when stored and when looked up, which is what
 * makes them compare without case. Lookups never change the object; a missing section, key or
 * number ends in the caller's default or an empty result.
 */
#include "common/IniFile.h"

#include "common/TextFields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>

namespace zrv {

namespace {

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters pass through intact and the
// locale has no influence.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Windows drops one pair of matching quotes around a value.
std::string_view Unquote(std::string_view value) {
    // The size check keeps a lone quote from being taken as its own partner. Only the outer pair
    // goes: ""a"" becomes "a", still quoted.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The file's text as valid UTF-8.
std::string DecodeText(std::string_view bytes) {
    if (StartsWith(bytes, "\xFF\xFE")) {
        bytes.remove_prefix(2);
        // The division drops an odd last byte, so the loop never reads past the end.
        std::u16string units(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i) {
            // Without the uint8_t casts a byte from 0x80 up could be sign-extended and spoil the
            // other half of the unit.
            units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                             static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        }
        return ToUtf8(units);
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // The round trip through UTF-16 is what replaces invalid sequences.
    return ToUtf8(FromUtf8(bytes));
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (StartsWith(text, "0x") || StartsWith(text, "0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (StartsWith(text, "$")) {
        text.remove_prefix(1);
        base = 16;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end check refuses trailing text such as "12x". from_chars accepts a minus itself, so the
    // sign test refuses "--5".
    if (error != std::errc() || end != text.data() + text.size() || magnitude < 0) {
        return std::nullopt;
    }
    // The 64-bit type lets -2147483648 through, whose magnitude does not fit in an int32_t.
    // "0xFFFFFFFF" is 4294967295 and is refused, not wrapped to -1.
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

IniFile IniFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return IniFile();
    }
    // Read in pieces rather than into a buffer of MaxBytes: the file is a few KiB, and it is
    // read several times at every start of every program.
    std::string bytes;
    std::array<char, 4096> piece;
    while (bytes.size() < MaxBytes) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // A short last read sets the stream's fail state but still delivers bytes, so the count
        // decides, not the state.
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0)
            break;
        bytes.append(piece.data(), std::min(got, MaxBytes - bytes.size()));
    }
    return Parse(bytes);
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile ini;
    ini.ParseText(DecodeText(bytes.substr(0, MaxBytes)));
    return ini;
}

void IniFile::ParseText(std::string_view text) {
    Section* current = nullptr; // lines before the first section header belong to none
    while (!text.empty()) {
        // CR and LF each end a line. CRLF therefore yields an extra empty line, which ParseLine
        // ignores.
        const size_t end = text.find_first_of("\r\n");
        ParseLine(Trim(text.substr(0, end)), current);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

void IniFile::ParseLine(std::string_view line, Section*& current) {
    if (line.empty() || line.front() == ';') {
        return;
    }
    if (line.front() == '[') {
        const size_t close = line.find(']');
        // Without a closing bracket the rest of the line is the name. For "[ab]" close is 3, so
        // two characters are taken.
        const auto name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
        // A repeated header continues the earlier section. The pointer survives later insertions
        // because unordered_map does not move its elements when it rehashes.
        current = &SectionFor(Trim(name));
        return;
    }
    const size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) {
        return;
    }
    const auto key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return;
    }
    // The first occurrence of a key wins.
    const auto [slot, added] = current->byName.try_emplace(Lower(key), current->entries.size());
    if (added) {
        // Trimming comes before unquoting, so blanks inside the quotes are kept.
        current->entries.emplace_back(key, Unquote(Trim(line.substr(equals + 1))));
    }
}

IniFile::Section& IniFile::SectionFor(std::string_view name) {
    return FSections[Lower(name)];
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto found = FSections.find(Lower(name));
    return found == FSections.end() ? nullptr : &found->second;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section);
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto entry = found->byName.find(Lower(key));
    if (entry == found->byName.end()) {
        return std::nullopt;
    }
    return found->entries[entry->second].second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto value = Value(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    const auto value = Value(section, key);
    if (!value) {
        return defaultValue;
    }
    // Text that is present but not a valid number also gives the default.
    return ParseInteger(*value).value_or(defaultValue);
}

std::vector<IniFile::NameValue> IniFile::SectionValues(std::string_view section) const {
    const auto* found = FindSection(section);
    return found ? found->entries : std::vector<NameValue>();
}

} // namespace zrv
