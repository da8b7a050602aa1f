// The parts of the current profile the window shows, each on one page and each refreshed by
// one command of the window's command registry.
#pragma once

namespace zrv {

enum class ProfilePart {
    Buttons,    // "SetButton": the assignment buttons' captions
    Dpi,        // "SetCPI": the DPI levels
    Pointer,    // "SetMouseParam": pointer speed, acceleration, wheel and double-click
    ReportRate, // "SetReport": the polling radios
    Lighting,   // "SetLED": the lighting controls
};

} // namespace zrv
