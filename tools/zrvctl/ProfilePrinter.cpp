/*
 * Writes a profile record as text for people, section by section, without changing it.
 * PrintProfile is the entry point and fixes the order of the sections. For each button the row
 * index selects the printed name, while the function code separately selects which part of the
 * entry is shown as its data. Values outside the known ranges are still printed, as raw numbers or
 * with a note, so that a strange record can be examined. The stream is not flushed here; callers
 * do that and check the result.
 */
#include "ProfilePrinter.h"

#include "common/FunctionTable.h"
#include "common/TextFields.h"
#include "input/KeyNames.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace zrvctl {

using namespace zrv;

namespace {

// `digits` is a minimum width: Hex(5, 4) gives "0x0005", and a larger value is not cut. Eight
// digits with the prefix and the end mark take 11 of the 16 bytes.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string FunctionName(const TBUTTONFUNCINFO& entry) {
    const auto table = FunctionTable();
    // The row comes from the profile's data, so it is compared with the table size before it is
    // used as a subscript; an unknown row is printed by its number.
    if (entry.FunctionRowIndex < table.size()) {
        return table[entry.FunctionRowIndex].MenuEntry;
    }
    return "unknown row " + std::to_string(entry.FunctionRowIndex);
}

// Shows the key's name and also the raw values behind it, so an entry can still be told apart when
// the name says little. The caption is added only when there is one.
std::string SingleKeyData(const TSINGLEKEYINFO& key) {
    std::string text = "key " + GetKeyDescription(key.nKeyValue1, key.nKey1Extended) + " (" +
                       Hex(key.nKeyValue1, 2) + ", selector " + std::to_string(key.nKey1Extended) +
                       ")";
    const auto caption = ReadFixedTextUtf8(key.SingleKeyText);
    if (!caption.empty()) {
        text += ", caption " + Quoted(caption);
    }
    return text;
}

// The raw values of both keys are always listed, even when the description leaves out a second key
// that has no name.
std::string ComboKeyData(const TCOMBOKEYINFO& combo) {
    std::string text = "keys " + ComboKeyDescription(combo) + " (modifier " +
                       Hex(combo.nModifier, 2) + ", key 1 " + Hex(combo.nKeyValue1, 2) + "/" +
                       std::to_string(combo.nKey1Extended) + ", key 2 " + Hex(combo.nKeyValue2, 2) +
                       "/" + std::to_string(combo.nKey2Extended) + ")";
    const auto caption = ReadFixedTextUtf8(combo.ComboKeyText);
    if (!caption.empty()) {
        text += ", caption " + Quoted(caption);
    }
    return text;
}

// Key 2 = 0x01 and key 1 = 0x83 give 0x0183. A usage of 0 is printed as a disabled button.
std::string ConsumerData(const THID_CODE_INFO& consumer) {
    // The entry keeps the usage's low byte in key 1 and its high byte in key 2.
    const uint32_t usage = (static_cast<uint32_t>(consumer.nKeyValue2) << 8) + consumer.nKeyValue1;
    return usage == 0 ? "consumer usage 0x0000 (button disabled)"
                      : "consumer usage " + Hex(usage, 4);
}

std::string MacroData(const TBUTTONFUNCINFO& entry) {
    const auto& macro = entry.MacroKeyInfo;
    std::string text = "macro " + Quoted(ReadFixedTextUtf8(entry.MacroName)) + " of set " +
                       Quoted(ReadFixedTextUtf8(entry.MacroSetName)) + ", index " +
                       std::to_string(macro.nMacroIndex) + ", " +
                       std::to_string(macro.MacroListCount) + " actions, ";
    // The repeat flag takes precedence: when it is set, the stored loop count is not shown.
    text += macro.nLoopRunWhenPressed ? "repeats while held"
                                      : "runs " + std::to_string(macro.nLoopCount) + " times";
    return text;
}

std::string FireData(const TFIREKEYINFO& fire) {
    return std::to_string(fire.nLoopCount) + " clicks per press, delay " +
           std::to_string(fire.DelyValue);
}

std::string NotifyData(const TBUTTONFUNCINFO& entry) {
    // The first byte is the lowest: bytes 0x01, 0x02, 0x03 give 0x030201. Six digits show all 24
    // bits, leading zeros included.
    const uint32_t mask =
        entry.NotifyMask[0] | entry.NotifyMask[1] << 8 | entry.NotifyMask[2] << 16;
    return "notification mask " + Hex(mask, 6);
}

// The data the device function code of an entry sends.
std::string FunctionData(const TBUTTONFUNCINFO& entry) {
    // The function code says which member of the entry holds the data, so only that member is
    // read. A new code needs a case here to have its data shown.
    switch (entry.FunctionCode) {
    case FunctionCodeValue11:
    case FunctionCodeValue12:
        return "value " + std::to_string(entry.FunctionValue);
    case FunctionCodeConsumerKey:
        return ConsumerData(entry.ConsumerKeyInfo);
    case FunctionCodeComboKey:
        return ComboKeyData(entry.ComboKeyInfo);
    case FunctionCodeSingleKey:
        return SingleKeyData(entry.SingleKeyInfo);
    case FunctionCodeMacro:
        return MacroData(entry);
    case FunctionCodeFireKey:
        return FireData(entry.FireKeyInfo);
    case FunctionCodeHostNotify:
        return NotifyData(entry);
    // An empty text tells PrintButtons to leave out the colon and the data; the line still shows
    // the code itself.
    default:
        return "";
    }
}

void PrintHeader(const TProfileHeader& header, std::ostream& out) {
    out << "Profile version " << header.FFileVersion << ", created "
        << DateTimeText(header.FProfileUID.DataTime()) << "\n";
}

void PrintButtons(const TMOUSECONFIGINFO& config, std::ostream& out) {
    int count = config.ButtonCount;
    out << "Buttons: " << count << " in use\n";
    // The count comes from the record and bounds the loop over ButtonFuncInfo. A value such as -1
    // is first printed as stored, then replaced by the number of slots, so the loop stays inside
    // the array.
    if (count < 0 || count > ProfileButtonSlots) {
        out << "  (button count out of range; showing " << ProfileButtonSlots << ")\n";
        count = ProfileButtonSlots;
    }
    for (int index = 0; index < count; ++index) {
        const auto& entry = config.ButtonFuncInfo[index];
        out << "  button " << index << ": " << FunctionName(entry) << " (row "
            << entry.FunctionRowIndex << ", code " << entry.FunctionCode << ", class "
            << int(entry.FunctionClass) << ", menu " << entry.MenuItemID << ")";
        const auto data = FunctionData(entry);
        if (!data.empty()) {
            out << ": " << data;
        }
        out << "\n";
    }
}

void PrintDpiLevels(const TMOUSECONFIGINFO& config, std::ostream& out) {
    // Both values are only printed, never used as subscripts, so odd numbers do no harm here.
    out << "DPI levels: " << config.CPILevel << " in use, active level index "
        << config.CurrentCPIIndex << "\n";
    // Runs over CpiLevelsUsed and not over the stored CPILevel, so levels beyond the count in use
    // are listed too.
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        const auto& state = config.CPIState[level];
        out << "  level " << level << ": X " << state.X << ", Y " << state.Y << ", "
            << (state.Enabled ? "enabled" : "disabled")
            << (config.UseDiffentXY[level] ? ", X and Y linked" : "") << "\n";
    }
}

// Gives "unknown" for other values; PrintLighting prints the number beside the name, so the stored
// mode can still be seen.
const char* LightModeName(uint8_t mode) {
    switch (mode) {
    case LightModeOff:
        return "off";
    case LightModeStandard:
        return "mode 1 (standard)";
    case LightModeUpDown:
        return "mode 2 (up/down)";
    case LightModeLeftRight:
        return "mode 3 (left/right)";
    case LightModeCycle:
        return "mode 4 (cycle)";
    case LightModeBreathing:
        return "mode 5 (breathing)";
    default:
        return "unknown";
    }
}

// Any value other than 0 counts as on.
const char* OnOff(int value) {
    return value ? "on" : "off";
}

void PrintLighting(const TMOUSECONFIGINFO& config, std::ostream& out) {
    const auto& led = config.LEDConfig;
    char colour[16];
    // Two hex digits for each part: 255, 128, 0 gives "#FF8000".
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", led.R, led.G, led.B);
    // A byte-sized field would go to the stream as a character, so int() makes it print as a
    // number.
    out << "Lighting: colour " << colour << ", brightness " << int(led.BRIGHT_LEVEL)
        << ", breathing speed " << int(led.BREATH_SPEED) << ", light mode "
        << LightModeName(led.LIGHT_MODE) << " (" << int(led.LIGHT_MODE) << ")\n";
    out << "  breathing " << OnOff(led.LIGHT_ID_1_ONOFF) << ", scroll-wheel light "
        << OnOff(led.LIGHT_ID_2_ONOFF) << ", light effects " << OnOff(led.LIGHT_ID_3_ONOFF)
        << ", lift-off distance " << int(config.Sensorlift.SensorLift) << "\n";
}

void PrintPointer(const TMOUSECONFIGINFO& config, std::ostream& out) {
    out << "Pointer: speed " << config.PointerSpeed << ", acceleration "
        << config.PointerAcceleration << ", wheel lines " << config.VWheelSpeed
        << ", double-click time " << config.DoubleClickSpeed << " ms\n";
}

} // namespace

// The modifier text is put directly before the first key, so it has to bring its own separator.
// Only the second key gets a "+" here, and it is skipped when it has no description.
std::string ComboKeyDescription(const TCOMBOKEYINFO& combo) {
    std::string text =
        GetModifierText(combo.nModifier) + GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended);
    const auto second = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
    if (!second.empty()) {
        text += "+" + second;
    }
    return text;
}

// Takes days since 1899-12-30 with the time of day as the fraction. A value that is no usable date
// comes back as a "(no date: ...)" text with the raw number, so callers always have something to
// print.
std::string DateTimeText(double dateTime) {
    // 0001-01-01 .. 9999-12-31 in days since 1899-12-30.
    constexpr double FirstDay = -693593.0;
    constexpr double LastDay = 2958466.0;
    char text[64];
    // The range is checked before the conversion to time_t, since converting a double that does
    // not fit is undefined. The comparisons alone would let a NaN through, hence isfinite. LastDay
    // itself is already out of range.
    if (!std::isfinite(dateTime) || dateTime < FirstDay || dateTime >= LastDay) {
        std::snprintf(text, sizeof text, "(no date: %g)", dateTime);
        return text;
    }
    // The stamp is a local wall-clock time; gmtime splits it without shifting it again.
    const double seconds = std::floor((dateTime - 25569.0) * 86400.0 + 0.5);
    // 25569 is 1970-01-01 counted in these days, so 25569.5 gives 43200 seconds and prints as
    // 1970-01-01 12:00:00. Adding 0.5 before floor rounds to the nearest second, also for dates
    // before 1970, where the seconds are negative.
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (gmtime_r(&moment, &parts) == nullptr) {
        std::snprintf(text, sizeof text, "(no date: %g)", dateTime);
        return text;
    }
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Used for decoded files and for stored profiles alike, so a change to the layout shows in both
// "decode" and "show".
void PrintProfile(const TMouseProfileInfo& profile, std::ostream& out) {
    const auto& config = profile.ConfigInfo;
    PrintHeader(profile.ProfileHeader, out);
    PrintButtons(config, out);
    PrintDpiLevels(config, out);
    out << "Report rate: " << config.ReportRate << " Hz\n";
    PrintLighting(config, out);
    PrintPointer(config, out);
}

} // namespace zrvctl
