// How one command to the mouse becomes one feature report on its vendor collection: an
// 8-byte header, an optional payload, and the report id and size chosen by the length.
// Pure functions, so the byte forms can be checked without a device.
#pragma once

#include "common/ProfileRecords.h"
#include "device/HidTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zrv {

enum DeviceCommandCode : uint8_t {
    DEV_CMD_NOTIFY = 1,
    DEV_CMD_WRITE_BLOCK = 2,
    DEV_CMD_READ_BLOCK = 3,
    DEV_CMD_LED_PREVIEW = 4,
    DEV_CMD_SENSOR_LIFT = 5,
    DEV_CMD_UPDATE_MARK = 6,
};

// Byte 0 the code; then address and length (block commands) or up to five parameters.
using DeviceCommandHeader = std::array<uint8_t, 8>;

constexpr size_t DeviceCommandHeaderSize = 8;
constexpr uint8_t BlockHeaderFiller = 0xFA;

// The largest payloads the framing carries. A read answer must fit the 2048-byte payload
// buffer together with its 8 leading bytes, hence the smaller read limit.
constexpr size_t MaxBlockWriteLength = 2048;
constexpr size_t MaxBlockReadLength = 2040;

// The smallest exchange report: the request half of every read.
constexpr uint8_t ShortReportID = 2;
constexpr uint32_t ShortReportSize = 16;

struct TReportFrame {
    uint8_t ReportID;
    uint32_t ReportSize; // report id byte included
};

// The report that holds a command of `commandLength` bytes (header plus payload).
TReportFrame ReportFrameForLength(size_t commandLength);

// The size of a report id: 16 for any id outside 3..6.
uint32_t ReportSizeOfId(uint8_t reportId);

// The payload length a header announces: block commands carry it in bytes 3..4, code 0 in
// byte 2, every other code carries none.
size_t CommandPayloadLength(const DeviceCommandHeader& header);

DeviceCommandHeader BlockCommandHeader(uint8_t code, uint16_t address, uint16_t length);
DeviceCommandHeader ControlCommandHeader(uint8_t code, std::span<const uint8_t> parameters);

DeviceCommandHeader NotifyHeader(uint8_t value);
DeviceCommandHeader LedPreviewHeader(const TLEDCONFIG& invertedLed);
DeviceCommandHeader SensorLiftHeader(uint8_t value);
DeviceCommandHeader UpdateMarkHeader(uint8_t flag);

// The whole report of a command, report id first, zero-filled to the report size. Header
// byte 7 is not sent. Only the announced payload length is copied, and never more than
// `payload` holds or the report can take.
std::vector<uint8_t> FrameCommandReport(const DeviceCommandHeader& header,
                                        std::span<const uint8_t> payload);

// The short report that asks the mouse for an answer.
std::vector<uint8_t> FrameExchangeRequest(const DeviceCommandHeader& header);

// Report bytes (id first) to and from the carrier of TuiHIDData, addressed to the vendor
// collection of any listed device.
THIDDataParam ReportToParam(std::span<const uint8_t> report);
std::vector<uint8_t> ParamToReport(const THIDDataParam& param);

} // namespace zrv
