// The hardware identifiers of the present HID devices, from a libudev enumeration of the
// hidraw nodes: for each the HID forms (HID\VID_vvvv&PID_pppp&MI_nn, HID\VID_vvvv&PID_pppp)
// and, for a USB device, USB\VID_vvvv&PID_pppp. Upper-case hex, as Windows writes them.
#pragma once

#include <string>
#include <vector>

namespace zrv {

std::vector<std::string> PresentHardwareIds();

// Whole-string comparison ignoring letter case.
bool SameHardwareId(const std::string& a, const std::string& b);

} // namespace zrv
