/*
 * Builds the byte layout of device commands and converts between raw reports and THIDDataParam. A
 * header is made first by one of the header functions; FrameCommandReport then reads the payload
 * length back out of it, picks the smallest report that fits and copies both in.
 * FrameExchangeRequest sends the header alone in a short report. The functions share no state.
 */
#include "device/DeviceFraming.h"

#include <algorithm>

namespace zrv {

namespace {

struct ReportSizeRow {
    size_t upTo; // largest command length of the row
    uint8_t reportId;
};

// Rows must stay in ascending order, because the first one that fits is taken. For ids 3 to 6 upTo
// must match ReportSizeOfId, or a command could be larger than its report.
constexpr ReportSizeRow ReportSizeTable[] = {
    {16, 2}, {64, 3}, {1024, 4}, {2048, 5}, {4096, 6},
};

} // namespace

uint32_t ReportSizeOfId(uint8_t reportId) {
    switch (reportId) {
    case 3:
        return 64;
    case 4:
        return 1024;
    case 5:
        return 2048;
    case 6:
        return 4096;
    default:
        return ShortReportSize;
    }
}

TReportFrame ReportFrameForLength(size_t commandLength) {
    for (const auto& row : ReportSizeTable) {
        // Example: 64 bytes still fit report 3, while 65 take report 4 with 1024 bytes.
        if (commandLength <= row.upTo) {
            return {row.reportId, ReportSizeOfId(row.reportId)};
        }
    }
    // Longer commands are refused before framing; the mouse would only see the short form.
    return {ShortReportID, ShortReportSize};
}

size_t CommandPayloadLength(const DeviceCommandHeader& header) {
    // The top bit of the code is masked off, so codes that differ only in it are treated alike.
    switch (header[0] & 0x7F) {
    case DEV_CMD_WRITE_BLOCK:
    case DEV_CMD_READ_BLOCK:
        // Low byte first, as BlockCommandHeader writes it: 0x34 and 0x02 give 0x0234, which is
        // 564.
        return header[3] | header[4] << 8;
    case 0:
        return header[2];
    default:
        return 0;
    }
}

DeviceCommandHeader BlockCommandHeader(uint8_t code, uint16_t address, uint16_t length) {
    return {code,
            static_cast<uint8_t>(address & 0xFF),
            static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(length & 0xFF),
            static_cast<uint8_t>(length >> 8),
            BlockHeaderFiller,
            BlockHeaderFiller,
            BlockHeaderFiller};
}

DeviceCommandHeader ControlCommandHeader(uint8_t code, std::span<const uint8_t> parameters) {
    DeviceCommandHeader header{code};
    // At most five parameters are taken and further ones are dropped; places that are not filled
    // stay zero.
    const size_t count = std::min<size_t>(parameters.size(), 5);
    std::copy_n(parameters.begin(), count, header.begin() + 1);
    return header;
}

DeviceCommandHeader NotifyHeader(uint8_t value) {
    const uint8_t parameters[] = {1, value};
    return ControlCommandHeader(DEV_CMD_NOTIFY, parameters);
}

// The bytes are passed on as given, with no inversion here, and fill all five parameter places.
DeviceCommandHeader LedPreviewHeader(const TLEDCONFIG& invertedLed) {
    const uint8_t parameters[] = {invertedLed.R, invertedLed.G, invertedLed.B,
                                  invertedLed.BRIGHT_LEVEL, invertedLed.BREATH_SPEED};
    return ControlCommandHeader(DEV_CMD_LED_PREVIEW, parameters);
}

DeviceCommandHeader SensorLiftHeader(uint8_t value) {
    const uint8_t parameters[] = {value};
    return ControlCommandHeader(DEV_CMD_SENSOR_LIFT, parameters);
}

DeviceCommandHeader UpdateMarkHeader(uint8_t flag) {
    const uint8_t parameters[] = {flag};
    return ControlCommandHeader(DEV_CMD_UPDATE_MARK, parameters);
}

std::vector<uint8_t> FrameCommandReport(const DeviceCommandHeader& header,
                                        std::span<const uint8_t> payload) {
    const size_t payloadLength = CommandPayloadLength(header);
    // The ID byte takes the place of the last header byte, which is not copied, so ID, header and
    // payload together are exactly this long.
    const TReportFrame frame = ReportFrameForLength(payloadLength + DeviceCommandHeaderSize);
    std::vector<uint8_t> report(frame.ReportSize, 0);
    report[0] = frame.ReportID;
    std::copy_n(header.begin(), DeviceCommandHeaderSize - 1, report.begin() + 1);
    // A payload shorter than the header says leaves zeros behind it, and a longer one is cut. The
    // third bound keeps the copy inside the report when a length above 4096 has fallen back to the
    // short form.
    const size_t copied =
        std::min({payloadLength, payload.size(), report.size() - DeviceCommandHeaderSize});
    std::copy_n(payload.begin(), copied, report.begin() + DeviceCommandHeaderSize);
    return report;
}

std::vector<uint8_t> FrameExchangeRequest(const DeviceCommandHeader& header) {
    // Stays short whatever length the header carries.
    std::vector<uint8_t> report(ShortReportSize, 0);
    report[0] = ShortReportID;
    std::copy_n(header.begin(), DeviceCommandHeaderSize - 1, report.begin() + 1);
    return report;
}

THIDDataParam ReportToParam(std::span<const uint8_t> report) {
    THIDDataParam param;
    param.UsageAndPage = VendorCollection;
    if (!report.empty()) {
        param.Data.ReportID = report[0];
        param.Data.DATAReally.assign(report.begin() + 1, report.end());
        // DATASIZE counts the ID byte too: a report of 64 bytes gives 63 data bytes and DATASIZE
        // 64. An empty report sets only UsageAndPage.
        param.Data.DATASIZE = static_cast<uint32_t>(report.size());
    }
    return param;
}

// Reverses ReportToParam. The ID is always written, so the result has at least one byte. With
// DATASIZE 64 but 40 data bytes the report is 41 long; the test for zero keeps the unsigned
// subtraction from wrapping.
std::vector<uint8_t> ParamToReport(const THIDDataParam& param) {
    // Trust neither field alone: a short answer may leave DATAReally shorter than DATASIZE.
    const size_t dataBytes = std::min<size_t>(
        param.Data.DATAReally.size(), param.Data.DATASIZE > 0 ? param.Data.DATASIZE - 1 : 0);
    std::vector<uint8_t> report;
    report.reserve(dataBytes + 1);
    report.push_back(param.Data.ReportID);
    report.insert(report.end(), param.Data.DATAReally.begin(),
                  param.Data.DATAReally.begin() + static_cast<std::ptrdiff_t>(dataBytes));
    return report;
}

} // namespace zrv
