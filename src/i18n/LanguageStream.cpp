// Reading and writing the stream layout of a language resource.
#include "i18n/LanguageResource.h"

#include "common/DebugLog.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace zrv {
namespace {

// Files larger than this are not language resources; they are refused before reading.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

// Reads the stream's integers and strings, never past its end. Every count is checked
// against the bytes that remain before anything is allocated for it.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Remaining() const { return bytes_.size() - position_; }

    bool ReadCount(uint32_t& value) {
        if (Remaining() < 4)
            return false;
        const uint8_t* p = bytes_.data() + position_;
        value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        position_ += 4;
        return true;
    }

    bool ReadString(std::u16string& text) {
        uint32_t units = 0;
        if (!ReadCount(units) || units > Remaining() / 2)
            return false;
        text.resize(units);
        const uint8_t* p = bytes_.data() + position_;
        for (uint32_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        position_ += size_t{units} * 2;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

void WriteCount(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void WriteString(std::vector<uint8_t>& out, std::u16string_view text) {
    WriteCount(out, static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

bool Fail(std::string* error, std::string reason) {
    DebugLog("language resource rejected: %s", reason.c_str());
    if (error)
        *error = std::move(reason);
    return false;
}

} // namespace

bool LanguageResource::LoadFromBytes(std::span<const uint8_t> bytes, std::string* error) {
    StreamReader reader(bytes);
    std::u16string keyText;
    if (!reader.ReadString(keyText))
        return Fail(error, "the key texts run past the end");
    uint32_t count = 0;
    if (!reader.ReadCount(count))
        return Fail(error, "the language count is missing");
    // Each language takes at least its two string counts.
    if (count > reader.Remaining() / 8)
        return Fail(error, "the language count exceeds the stream");
    std::vector<Language> languages;
    for (uint32_t i = 0; i < count; ++i) {
        Language language;
        if (!reader.ReadString(language.name))
            return Fail(error, "a language name runs past the end");
        languages.push_back(std::move(language));
    }
    for (auto& language : languages) {
        std::u16string tableText;
        if (!reader.ReadString(tableText))
            return Fail(error, "a translation table runs past the end");
        language.table = TableFromLines(SplitLines(tableText));
    }
    if (reader.Remaining() != 0)
        return Fail(error, "bytes follow the last translation table");
    keyTexts_ = SplitLines(keyText);
    // An empty last line carries no key text (and could not be written back).
    while (!keyTexts_.empty() && keyTexts_.back().empty())
        keyTexts_.pop_back();
    languages_ = std::move(languages);
    return true;
}

bool LanguageResource::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    std::error_code code;
    std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
        return Fail(error, path.string() + ": " + code.message());
    if (size > kMaxFileSize)
        return Fail(error, path.string() + ": too large for a language file");
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Fail(error, path.string() + ": cannot be read");
    return LoadFromBytes(bytes, error);
}

std::vector<uint8_t> LanguageResource::SaveToBytes() const {
    std::vector<uint8_t> out;
    WriteString(out, JoinLines(keyTexts_));
    WriteCount(out, static_cast<uint32_t>(languages_.size()));
    for (const auto& language : languages_)
        WriteString(out, language.name);
    for (const auto& language : languages_)
        WriteString(out, JoinLines(TableLines(language.table)));
    return out;
}

bool LanguageResource::SaveToFile(const std::filesystem::path& path, std::string* error) const {
    std::vector<uint8_t> bytes = SaveToBytes();
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Fail(error, temporary.string() + ": cannot be written");
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::filesystem::remove(temporary, code);
        return Fail(error, path.string() + ": cannot be replaced");
    }
    return true;
}

} // namespace zrv
