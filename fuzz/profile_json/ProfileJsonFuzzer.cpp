// Profile documents and device bytes as a user or a mouse may offer them. The first byte
// picks the form: 0 = a profile document, read onto a factory profile; when it is read, its
// macros are linked into an in-memory macro set and the profile written and read again,
// which must give the same document. 1 = a button table, DPI table, report-rate code and LED
// block as the mouse could hold them; when they decode, encoding the result must give the
// same bytes.
#include "device/ProfileDecoder.h"
#include "device/ProfileEncoder.h"
#include "macros/TuiMacroSetClass.h"
#include "profile_json/ProfileJson.h"
#include "profile_json/ProfileJsonMacros.h"
#include "profiles/FactoryDefaults.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace zrv;

std::unique_ptr<TMouseProfileInfo> FactoryProfile() {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    FillProfileDefaults(*profile, 1);
    return profile;
}

void ReadDocument(std::string_view text) {
    static const auto base = FactoryProfile();
    ProfileJsonReadResult read = ProfileFromJson(text, *base);
    if (!read.profile) {
        return;
    }
    TuiMacroSetClass macros;
    macros.PrepareDefaultMacroSet();
    if (!LinkImportedMacros(macros, read).errors.empty()) {
        return;
    }
    const std::string written = ProfileToJson(*read.profile, ProfileJsonView::Stored);
    ProfileJsonReadResult again = ProfileFromJson(written, *base);
    if (!again.profile || !LinkImportedMacros(macros, again).errors.empty() ||
        ProfileToJson(*again.profile, ProfileJsonView::Stored) != written) {
        std::abort(); // a written document must read back as itself
    }
}

void DecodeBytes(const uint8_t* data, size_t size) {
    constexpr size_t Needed = ButtonTableLength + DpiTableLength + 1 + LedBlockLength;
    if (size < Needed) {
        return;
    }
    TButtonTableBytes buttons;
    TDpiTableBytes dpi;
    std::array<uint8_t, LedBlockLength> led;
    std::memcpy(buttons.data(), data, buttons.size());
    std::memcpy(dpi.data(), data + buttons.size(), dpi.size());
    const uint8_t rate = data[buttons.size() + dpi.size()];
    std::memcpy(led.data(), data + buttons.size() + dpi.size() + 1, led.size());
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    try {
        DecodeButtonTable(buttons, profile->ConfigInfo);
        DecodeDpiTable(dpi, profile->ConfigInfo);
        profile->ConfigInfo.ReportRate = DecodeReportRateCode(rate);
        profile->ConfigInfo.LEDConfig = DecodeLedBlock(led);
    } catch (const DecoderError&) {
        return;
    }
    TButtonTableBytes expected = buttons;
    // Entries past the count are not part of the table the mouse reads.
    std::memset(expected.data() + 1 + 4 * static_cast<size_t>(buttons[0]), 0,
                expected.size() - 1 - 4 * static_cast<size_t>(buttons[0]));
    TDpiTableBytes expectedDpi = dpi;
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        // The level pattern and the two zero bytes are the encoder's own.
        const size_t at = 2 + 8 * static_cast<size_t>(level);
        expectedDpi[at + 5] = static_cast<uint8_t>((1u << level) - 1);
        expectedDpi[at + 6] = 0;
        expectedDpi[at + 7] = 0;
    }
    if (EncodeButtonTable(*profile) != expected || EncodeDpiTable(*profile) != expectedDpi ||
        EncodeReportRateCode(*profile) != rate ||
        EncodeLedBlock(profile->ConfigInfo.LEDConfig) != led) {
        std::abort(); // decoding must be the exact inverse of encoding
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] == 0) {
        ReadDocument(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else if (data[0] == 1) {
        DecodeBytes(data + 1, size - 1);
    }
    return 0;
}
