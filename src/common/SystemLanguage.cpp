#include "common/SystemLanguage.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace zrv {
namespace {

constexpr std::array<LanguageIdEntry, 60> kLanguages{{
    {0x0409, "en_US"}, {0x0804, "zh_CN"}, {0x0404, "zh_TW"}, {0x0C04, "zh_HK"}, {0x1004, "zh_SG"},
    {0x1404, "zh_MO"}, {0x0411, "ja_JP"}, {0x0412, "ko_KR"}, {0x0407, "de_DE"}, {0x0C07, "de_AT"},
    {0x0807, "de_CH"}, {0x040C, "fr_FR"}, {0x0C0C, "fr_CA"}, {0x080C, "fr_BE"}, {0x100C, "fr_CH"},
    {0x0C0A, "es_ES"}, {0x040A, "es_ES"}, {0x080A, "es_MX"}, {0x2C0A, "es_AR"}, {0x0410, "it_IT"},
    {0x0416, "pt_BR"}, {0x0816, "pt_PT"}, {0x0419, "ru_RU"}, {0x0809, "en_GB"}, {0x0C09, "en_AU"},
    {0x1009, "en_CA"}, {0x1409, "en_NZ"}, {0x1809, "en_IE"}, {0x4009, "en_IN"}, {0x1C09, "en_ZA"},
    {0x0413, "nl_NL"}, {0x0813, "nl_BE"}, {0x0415, "pl_PL"}, {0x041F, "tr_TR"}, {0x0405, "cs_CZ"},
    {0x040E, "hu_HU"}, {0x0418, "ro_RO"}, {0x041B, "sk_SK"}, {0x0424, "sl_SI"}, {0x041A, "hr_HR"},
    {0x081A, "sr_RS"}, {0x0402, "bg_BG"}, {0x0422, "uk_UA"}, {0x0423, "be_BY"}, {0x0408, "el_GR"},
    {0x041D, "sv_SE"}, {0x0406, "da_DK"}, {0x0414, "nb_NO"}, {0x040B, "fi_FI"}, {0x0425, "et_EE"},
    {0x0426, "lv_LV"}, {0x0427, "lt_LT"}, {0x040D, "he_IL"}, {0x0401, "ar_SA"}, {0x0429, "fa_IR"},
    {0x041E, "th_TH"}, {0x042A, "vi_VN"}, {0x0421, "id_ID"}, {0x043E, "ms_MY"}, {0x0439, "hi_IN"},
}};

// The language part of a POSIX name: up to '_'.
std::string_view LanguagePart(std::string_view name) {
    return name.substr(0, name.find('_'));
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string_view StripEncodingAndModifier(std::string_view name) {
    return name.substr(0, name.find_first_of(".@"));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseLanguageId(std::string_view shortId, uint16_t& id) {
    if (shortId.size() != 4)
        return false;
    unsigned value = 0;
    for (char c : shortId) {
        int digit = HexValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    id = static_cast<uint16_t>(value);
    return true;
}

} // namespace

std::span<const LanguageIdEntry> LanguageIdTable() {
    return kLanguages;
}

std::string FormatLanguageId(uint16_t id) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
    return text;
}

std::string LanguageIdFromLocaleName(std::string_view localeName) {
    std::string_view name = StripEncodingAndModifier(localeName);
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    for (const auto& entry : kLanguages)
        if (name == entry.posix)
            return FormatLanguageId(entry.id);
    std::string_view language = LanguagePart(name);
    for (const auto& entry : kLanguages)
        if (language == LanguagePart(entry.posix))
            return FormatLanguageId(entry.id);
    return {};
}

std::string LocaleNameFromLanguageId(std::string_view shortId) {
    uint16_t id = 0;
    if (!ParseLanguageId(shortId, id))
        return {};
    for (const auto& entry : kLanguages)
        if (entry.id == id)
            return entry.posix;
    return {};
}

std::string SystemLanguageId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string id = LanguageIdFromLocaleName(value);
        return id.empty() ? "0409" : id;
    }
    return "0409";
}

} // namespace zrv
