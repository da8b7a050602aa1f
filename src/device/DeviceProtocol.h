// The mouse's vendor command protocol over TuiHIDData: block writes, two-pass block reads
// and the four short control commands. Each call makes its feature-report calls once and
// returns 0 or the error of the call that failed; there are no retries at this level.
#pragma once

#include "common/ProfileRecords.h"
#include "device/DeviceFraming.h"

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

namespace zrv {

class TuiHIDData;

// A request the framing cannot carry (longer than the limits) is refused unsent.
constexpr uint32_t DeviceErrorRequestTooLarge = EMSGSIZE;
// The mouse answered with fewer bytes than the request needs, or with a value that cannot
// be right; the caller's buffer is left alone.
constexpr uint32_t DeviceErrorBadAnswer = EPROTO;

// Frames one command and sends it with a set-feature call. The payload must hold at least
// the length the header announces.
uint32_t SendDeviceCommand(TuiHIDData& hid, const DeviceCommandHeader& header,
                           std::span<const uint8_t> payload);

// Sends the short request, then fetches the answer report of the size the header implies.
// On success `header` and `payload` hold the answer (payload = the report bytes after the
// first eight); on failure both are unchanged.
uint32_t ExchangeDeviceCommand(TuiHIDData& hid, DeviceCommandHeader& header,
                               std::vector<uint8_t>& payload);

// Addresses are 0..65535 and a block must end inside the 64 KiB memory; anything else is a
// caller error answered with HidErrorInvalidRequest, nothing sent.
uint32_t WriteDeviceBlock(TuiHIDData& hid, uint32_t address, std::span<const uint8_t> data);
uint32_t ReadDeviceBlock(TuiHIDData& hid, uint32_t address, std::span<uint8_t> buffer);
uint32_t WriteDeviceByte(TuiHIDData& hid, uint32_t address, uint8_t value);
uint32_t ReadDeviceByte(TuiHIDData& hid, uint32_t address, uint8_t& value);

uint32_t SendNotify(TuiHIDData& hid, uint8_t value);
// The caller inverts R, G and B; the first five bytes of the record are sent.
uint32_t SendLedPreview(TuiHIDData& hid, const TLEDCONFIG& invertedLed);
uint32_t SendSensorLift(TuiHIDData& hid, uint8_t value);
uint32_t SendUpdateMark(TuiHIDData& hid, uint8_t flag); // 0 = begin, 1 = end

} // namespace zrv
