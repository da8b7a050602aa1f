// Message numbers exchanged between zrvcfg and zrvmon, and the window-class names that
// address each program.
#pragma once

#include <cstdint>

namespace zrv {

constexpr const char* ConfigWindowClass = "TZRVCFGMAIN";
constexpr const char* MonitorWindowClass = "TZRVMONMAIN";

enum ProgramMessage : uint32_t {
    MSG_MON_RELOAD_PROFILES = 0x1B7B, // cfg -> mon, send; lParam = current profile index
    MSG_CFG_TERMINATE = 0x1B7C,       // mon -> cfg, post
    MSG_MON_RELOAD_LANGUAGE = 0x1B7D, // cfg -> mon, send; wParam = language index
    MSG_CFG_RESERVED = 0x1B7E,        // never sent; accepted and ignored
    MSG_CFG_SELECT_PROFILE = 0x1B80,  // mon -> cfg, send; wParam = profile index
    MSG_CFG_DPI_INDEX = 0x1B82,       // mon -> cfg, post; wParam = DPI level
    MSG_CFG_REPORT_RATE = 0x1B83,     // mon -> cfg, post; wParam = interval in ms
    MSG_CFG_LIGHT_MODE = 0x1B84,      // mon -> cfg, post; wParam = LIGHT_MODE
    MSG_CFG_SHOW_WINDOW = 0x1B85,     // mon -> cfg, post; show the window and bring it forward
    MSG_MON_RELOAD_RULES = 0x1B90,    // zrvctl -> mon, post; the profiles per application changed
    MSG_MON_DEVICE_EVENT = 0x1D64,    // internal to the monitor
};

} // namespace zrv
