#include "device/DeviceProtocol.h"

#include "common/DebugLog.h"
#include "device/TuiHIDData.h"

#include <algorithm>

namespace zrv {

namespace {

constexpr uint32_t DeviceMemorySize = 0x10000;

bool BlockFitsMemory(uint32_t address, size_t length) {
    return address < DeviceMemorySize && length <= DeviceMemorySize - address;
}

uint32_t CheckBlockRequest(uint32_t address, size_t length, size_t limit) {
    if (length > limit) {
        DebugLog("device block of %zu bytes refused (at most %zu)", length, limit);
        return DeviceErrorRequestTooLarge;
    }
    if (!BlockFitsMemory(address, length)) {
        DebugLog("device block at %u of %zu bytes lies outside the memory", address, length);
        return HidErrorInvalidRequest;
    }
    return HidSuccess;
}

uint32_t Traced(const char* what, const DeviceCommandHeader& header, uint32_t result) {
    if (result != HidSuccess) {
        DebugLog("device %s of command %u failed: error %u", what, static_cast<unsigned>(header[0]),
                 result);
    }
    return result;
}

} // namespace

uint32_t SendDeviceCommand(TuiHIDData& hid, const DeviceCommandHeader& header,
                           std::span<const uint8_t> payload) {
    const size_t payloadLength = CommandPayloadLength(header);
    if (payloadLength > MaxBlockWriteLength) {
        return DeviceErrorRequestTooLarge;
    }
    if (payload.size() < payloadLength) {
        return HidErrorInvalidRequest;
    }
    THIDDataParam report = ReportToParam(FrameCommandReport(header, payload));
    return Traced("send", header, hid.HidFindAndSetFeatureReport(report));
}

uint32_t ExchangeDeviceCommand(TuiHIDData& hid, DeviceCommandHeader& header,
                               std::vector<uint8_t>& payload) {
    const DeviceCommandHeader request = header;
    const size_t payloadLength = CommandPayloadLength(request);
    if (payloadLength > MaxBlockReadLength) {
        return DeviceErrorRequestTooLarge;
    }

    THIDDataParam requestReport = ReportToParam(FrameExchangeRequest(request));
    if (const uint32_t result = hid.HidFindAndSetFeatureReport(requestReport)) {
        return Traced("request", request, result);
    }

    // The answer buffer carries the request's leading bytes and the current payload, in a
    // report of the size the header implies.
    THIDDataParam answerReport = ReportToParam(FrameCommandReport(request, payload));
    const uint32_t expectedSize = answerReport.Data.DATASIZE;
    if (const uint32_t result = hid.HidFindAndGetFeatureReport(answerReport)) {
        return Traced("answer", request, result);
    }

    std::vector<uint8_t> answer = ParamToReport(answerReport);
    answer.resize(std::min<size_t>(answer.size(), expectedSize));
    if (answer.size() < DeviceCommandHeaderSize + payloadLength) {
        DebugLog("device answer of %zu bytes is too short for %zu payload bytes", answer.size(),
                 payloadLength);
        return DeviceErrorBadAnswer;
    }
    std::copy_n(answer.begin() + 1, DeviceCommandHeaderSize - 1, header.begin());
    header[DeviceCommandHeaderSize - 1] = 0;
    payload.assign(answer.begin() + DeviceCommandHeaderSize, answer.end());
    return HidSuccess;
}

uint32_t WriteDeviceBlock(TuiHIDData& hid, uint32_t address, std::span<const uint8_t> data) {
    if (const uint32_t refusal = CheckBlockRequest(address, data.size(), MaxBlockWriteLength)) {
        return refusal;
    }
    if (data.empty()) {
        return HidSuccess;
    }
    const DeviceCommandHeader header = BlockCommandHeader(
        DEV_CMD_WRITE_BLOCK, static_cast<uint16_t>(address), static_cast<uint16_t>(data.size()));
    return SendDeviceCommand(hid, header, data);
}

uint32_t ReadDeviceBlock(TuiHIDData& hid, uint32_t address, std::span<uint8_t> buffer) {
    if (const uint32_t refusal = CheckBlockRequest(address, buffer.size(), MaxBlockReadLength)) {
        return refusal;
    }
    const DeviceCommandHeader request = BlockCommandHeader(
        DEV_CMD_READ_BLOCK, static_cast<uint16_t>(address), static_cast<uint16_t>(buffer.size()));

    // The block is asked for twice and only the second answer counts; the second request
    // goes out with the payload bytes set to 0xFA, as the mouse expects.
    DeviceCommandHeader header = request;
    std::vector<uint8_t> payload(buffer.size(), 0);
    if (const uint32_t result = ExchangeDeviceCommand(hid, header, payload)) {
        return result;
    }
    std::fill_n(payload.begin(), buffer.size(), BlockHeaderFiller);
    header = request;
    if (const uint32_t result = ExchangeDeviceCommand(hid, header, payload)) {
        return result;
    }
    std::copy_n(payload.begin(), buffer.size(), buffer.begin());
    return HidSuccess;
}

uint32_t WriteDeviceByte(TuiHIDData& hid, uint32_t address, uint8_t value) {
    const uint8_t data[] = {value};
    return WriteDeviceBlock(hid, address, data);
}

uint32_t ReadDeviceByte(TuiHIDData& hid, uint32_t address, uint8_t& value) {
    uint8_t data[1] = {value};
    const uint32_t result = ReadDeviceBlock(hid, address, data);
    if (result == HidSuccess) {
        value = data[0];
    }
    return result;
}

uint32_t SendNotify(TuiHIDData& hid, uint8_t value) {
    return SendDeviceCommand(hid, NotifyHeader(value), {});
}

uint32_t SendLedPreview(TuiHIDData& hid, const TLEDCONFIG& invertedLed) {
    return SendDeviceCommand(hid, LedPreviewHeader(invertedLed), {});
}

uint32_t SendSensorLift(TuiHIDData& hid, uint8_t value) {
    return SendDeviceCommand(hid, SensorLiftHeader(value), {});
}

uint32_t SendUpdateMark(TuiHIDData& hid, uint8_t flag) {
    return SendDeviceCommand(hid, UpdateMarkHeader(flag), {});
}

} // namespace zrv
