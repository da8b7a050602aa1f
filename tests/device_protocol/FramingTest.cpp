// The byte forms of commands as they go on the wire.
#include "device/DeviceFraming.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zrv {
namespace {

using Bytes = std::vector<uint8_t>;

// `head` followed by zeros up to `size`.
Bytes Report(Bytes head, size_t size) {
    head.resize(size, 0);
    return head;
}

Bytes Counting(size_t length) {
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

TEST(CommandFraming, ControlCommandsUseTheShortReport) {
    TLEDCONFIG inverted{0x00, 0xFF, 0xEF, 2, 3, 9, 9, 9, 9, 9};
    const struct {
        const char* name;
        DeviceCommandHeader header;
        Bytes expected;
    } cases[] = {
        {"notify 0", NotifyHeader(0), Report({0x02, 0x01, 0x01, 0, 0, 0, 0, 0}, 16)},
        {"notify 3", NotifyHeader(3), Report({0x02, 0x01, 0x01, 0x03, 0, 0, 0, 0}, 16)},
        {"update mark end", UpdateMarkHeader(1), Report({0x02, 0x06, 0x01, 0, 0, 0, 0, 0}, 16)},
        {"update mark begin", UpdateMarkHeader(0), Report({0x02, 0x06, 0, 0, 0, 0, 0, 0}, 16)},
        {"sensor lift", SensorLiftHeader(5), Report({0x02, 0x05, 0x05, 0, 0, 0, 0, 0}, 16)},
        {"led preview", LedPreviewHeader(inverted),
         Report({0x02, 0x04, 0x00, 0xFF, 0xEF, 0x02, 0x03, 0}, 16)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameCommandReport(c.header, {}), c.expected) << c.name;
    }
}

TEST(CommandFraming, BlockWriteCarriesItsPayload) {
    const Bytes oneByte{3};
    EXPECT_EQ(FrameCommandReport(BlockCommandHeader(DEV_CMD_WRITE_BLOCK, 67, 1), oneByte),
              Report({0x02, 0x02, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0x03}, 16));

    const Bytes data = Counting(42);
    Bytes expected{0x03, 0x02, 0x4F, 0x00, 0x2A, 0x00, 0xFA, 0xFA};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(FrameCommandReport(BlockCommandHeader(DEV_CMD_WRITE_BLOCK, 79, 42), data),
              Report(expected, 64));
}

TEST(CommandFraming, ReportIdFollowsTheCommandLength) {
    const struct {
        size_t payload;
        uint8_t reportId;
        uint32_t reportSize;
    } cases[] = {
        {0, 2, 16},      {8, 2, 16},      {9, 3, 64},      {56, 3, 64},     {57, 4, 1024},
        {180, 4, 1024},  {1016, 4, 1024}, {1017, 5, 2048}, {2040, 5, 2048}, {2041, 6, 4096},
        {2048, 6, 4096}, {4088, 6, 4096}, {4089, 2, 16},
    };
    for (const auto& c : cases) {
        const TReportFrame frame = ReportFrameForLength(c.payload + DeviceCommandHeaderSize);
        EXPECT_EQ(frame.ReportID, c.reportId) << c.payload;
        EXPECT_EQ(frame.ReportSize, c.reportSize) << c.payload;
    }
}

TEST(CommandFraming, ReportSizeOfEveryId) {
    const std::pair<uint8_t, uint32_t> cases[] = {{0, 16},   {1, 16},   {2, 16},   {3, 64},
                                                  {4, 1024}, {5, 2048}, {6, 4096}, {7, 16}};
    for (const auto& [id, size] : cases) {
        EXPECT_EQ(ReportSizeOfId(id), size) << int(id);
    }
}

TEST(CommandFraming, PayloadLengthByCode) {
    const struct {
        DeviceCommandHeader header;
        size_t length;
    } cases[] = {
        {BlockCommandHeader(DEV_CMD_WRITE_BLOCK, 0x1234, 0x0456), 0x0456},
        {BlockCommandHeader(DEV_CMD_READ_BLOCK, 0, 42), 42},
        {BlockCommandHeader(DEV_CMD_WRITE_BLOCK | 0x80, 0, 7), 7}, // only the low 7 bits count
        {DeviceCommandHeader{0, 0, 9, 0, 0, 0, 0, 0}, 9},          // code 0: byte 2
        {NotifyHeader(200), 0},
        {DeviceCommandHeader{DEV_CMD_SENSOR_LIFT, 0, 0, 0xFF, 0xFF, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandPayloadLength(c.header), c.length);
    }
}

TEST(CommandFraming, ReadRequestIsShortAndItsAnswerFitsTheLength) {
    const DeviceCommandHeader header = BlockCommandHeader(DEV_CMD_READ_BLOCK, 79, 42);
    EXPECT_EQ(FrameExchangeRequest(header),
              Report({0x02, 0x03, 0x4F, 0x00, 0x2A, 0x00, 0xFA, 0xFA}, 16));
    const Bytes markers(42, 0xFA);
    Bytes expected{0x03, 0x03, 0x4F, 0x00, 0x2A, 0x00, 0xFA, 0xFA};
    expected.insert(expected.end(), markers.begin(), markers.end());
    EXPECT_EQ(FrameCommandReport(header, markers), Report(expected, 64));
}

TEST(CommandFraming, NeverCopiesMoreThanThePayloadHolds) {
    const Bytes shortPayload{1, 2};
    const Bytes report =
        FrameCommandReport(BlockCommandHeader(DEV_CMD_WRITE_BLOCK, 0, 5), shortPayload);
    EXPECT_EQ(report, Report({0x02, 0x02, 0, 0, 0x05, 0, 0xFA, 0xFA, 1, 2}, 16));
}

TEST(ReportCarrier, RoundTripsThroughTheParameterBlock) {
    const Bytes report = Report({0x03, 0x03, 0x43, 0, 1, 0, 0xFA, 0xFA, 4}, 64);
    const THIDDataParam param = ReportToParam(report);
    EXPECT_EQ(param.UsageAndPage.UsagePage, 0xFFA0);
    EXPECT_EQ(param.UsageAndPage.Usage, 1);
    EXPECT_TRUE(param.DeviceID.empty());
    EXPECT_EQ(param.Data.ReportID, 3);
    EXPECT_EQ(param.Data.DATASIZE, 64u);
    EXPECT_EQ(param.Data.DATAReally.size(), 63u);
    EXPECT_EQ(ParamToReport(param), report);
}

TEST(ReportCarrier, ShortAnswerIsBoundedByWhatArrived) {
    THIDDataParam param;
    param.Data.ReportID = 3;
    param.Data.DATAReally = {1, 2, 3};
    param.Data.DATASIZE = 64; // claims more than it holds
    EXPECT_EQ(ParamToReport(param), (Bytes{3, 1, 2, 3}));
    param.Data.DATASIZE = 2; // holds more than it claims
    EXPECT_EQ(ParamToReport(param), (Bytes{3, 1}));
    param.Data.DATASIZE = 0;
    EXPECT_EQ(ParamToReport(param), (Bytes{3}));
}

} // namespace
} // namespace zrv
