/*
 * Turns each pointer setting into text and stores it under a fixed group and key of a KDE
 * configuration file. The four setters share Set, which joins the file name to the folder chosen
 * once in the constructor and maps the outcome of the write to Done or Failed. Done therefore
 * means that the file was written, not that a running desktop has taken up the value.
 */
#include "platform/KdePointerBackend.h"

#include "platform/KdeConfigFile.h"
#include "platform/PointerMapping.h"

#include <charconv>

namespace zrv {

KdePointerBackend::KdePointerBackend(std::filesystem::path configFolder)
    : folder_(configFolder.empty() ? KdeConfigFolder() : std::move(configFolder)) {}

PointerSettingResult KdePointerBackend::Set(const char* file, const char* group, const char* key,
                                            const std::string& value) {
    return SetKdeConfigValue(folder_ / file, group, key, value) ? PointerSettingResult::Done
                                                                : PointerSettingResult::Failed;
}

PointerSettingResult KdePointerBackend::SetAcceleration(int level) {
    // The profile is stored as a yes-or-no choice, so levels that IsFlatProfileLevel judges alike
    // write the same text.
    return Set("kcminputrc", "Mouse", "XLbInptAccelProfileFlat",
               IsFlatProfileLevel(level) ? "true" : "false");
}

PointerSettingResult KdePointerBackend::SetSpeed(int speed) {
    // Locale-independent: the file wants a decimal point whatever the user's language.
    char text[16];
    // to_chars adds no terminating zero, so the text is cut at end.ptr. One decimal is always
    // written: 1 becomes 1.0.
    const auto end = std::to_chars(text, text + sizeof text, LibinputSpeedOf(speed),
                                   std::chars_format::fixed, 1);
    return Set("kcminputrc", "Mouse", "XLbInptPointerAcceleration", std::string(text, end.ptr));
}

PointerSettingResult KdePointerBackend::SetWheelLines(int lines) {
    return Set("kdeglobals", "KDE", "WheelScrollLines", std::to_string(lines));
}

PointerSettingResult KdePointerBackend::SetDoubleClickTime(int milliseconds) {
    return Set("kdeglobals", "KDE", "DoubleClickInterval", std::to_string(milliseconds));
}

} // namespace zrv
