// Every write and read of the protocol through the virtual mouse: what lands in its memory,
// which commands it saw in which order, and how failures come back.
#include "VirtualMouseFixture.h"

#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"

#include <cstring>
#include <numeric>

namespace zrv::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Counting(size_t length, uint8_t first = 1) {
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

template <size_t N> Bytes ToBytes(const std::array<uint8_t, N>& array) {
    return Bytes(array.begin(), array.end());
}

using DeviceWrites = VirtualMouseTest;

TEST_F(DeviceWrites, ProfilePiecesLandAtTheirAddresses) {
    TButtonTableBytes buttons{};
    std::iota(buttons.begin(), buttons.end(), uint8_t{1});
    TDpiTableBytes dpi{};
    std::iota(dpi.begin(), dpi.end(), uint8_t{100});
    const TLEDCONFIG led{255, 0, 16, 3, 6, 0, 32, 1, 0, 1};

    ASSERT_EQ(WriteButtonTable(*hid_, 2, buttons), HidSuccess);
    ASSERT_EQ(WriteLedBlock(*hid_, 2, led), HidSuccess);
    ASSERT_EQ(WriteDpiTable(*hid_, 2, dpi), HidSuccess);
    ASSERT_EQ(WriteReportRateCode(*hid_, 2, ReportRateCode1000Hz), HidSuccess);
    ASSERT_EQ(WriteActiveProfile(*hid_, 4), HidSuccess);

    EXPECT_EQ(Dump(2 * 256 + 144, 77), ToBytes(buttons));
    EXPECT_EQ(Dump(2 * 256 + 241, 10), (Bytes{0x00, 0xFF, 0xEF, 3, 6, 0, 32, 1, 0, 1}));
    EXPECT_EQ(Dump(2 * 256 + 79, 42), ToBytes(dpi));
    EXPECT_EQ(Dump(74, 1), Bytes{1});
    EXPECT_EQ(Dump(67, 1), Bytes{4});
    EXPECT_EQ(Log(), (std::vector<std::string>{"write 656 77", "write 753 10", "write 591 42",
                                               "write 74 1", "write 67 1"}));
}

TEST_F(DeviceWrites, TimestampIsTheDoubleLittleEndian) {
    const double dateTime = 46004.5; // 2025-12-13 12:00
    ASSERT_EQ(WriteTimestamp(*hid_, dateTime), HidSuccess);
    Bytes expected(8);
    std::memcpy(expected.data(), &dateTime, 8);
    EXPECT_EQ(Dump(16, 8), expected);
    EXPECT_EQ(Log(), std::vector<std::string>{"write 16 8"});
}

TEST_F(DeviceWrites, MacroSlotsWithACountAreWritten) {
    auto image = std::make_unique<TMacroSlotImage>();
    const Bytes slot0{0x84, 0x04, 0, 0x04, 0x04, 0, 0x07, 0, 0};
    std::memcpy(image->SlotBuffers[0], slot0.data(), slot0.size());
    image->ByteCounts[0] = 9;
    image->SlotBuffers[1][0] = 0x07; // encoded, then dropped by the caller
    std::memset(image->SlotBuffers[29], 0x55, MacroSlotLength);
    image->ByteCounts[29] = 180;

    ASSERT_EQ(WriteMacroSlots(*hid_, *image), HidSuccess);
    EXPECT_EQ(Dump(1280, 9), slot0);
    EXPECT_EQ(Dump(1480, 3), Bytes(3, 0));
    EXPECT_EQ(Dump(1280 + 29 * 200, 180), Bytes(180, 0x55));
    EXPECT_EQ(Log(), (std::vector<std::string>{"write 1280 9", "write 7080 180"}));
}

TEST_F(DeviceWrites, NoSlotToWriteIsSuccessWithoutTraffic) {
    auto image = std::make_unique<TMacroSlotImage>();
    EXPECT_EQ(WriteMacroSlots(*hid_, *image), HidSuccess);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DeviceWrites, ControlCommandsReachTheMouse) {
    const TLEDCONFIG inverted{0x00, 0xFF, 0xEF, 2, 3, 0, 0, 0, 0, 0};
    ASSERT_EQ(SendUpdateMark(*hid_, 0), HidSuccess);
    ASSERT_EQ(SendLedPreview(*hid_, inverted), HidSuccess);
    ASSERT_EQ(SendSensorLift(*hid_, 5), HidSuccess);
    ASSERT_EQ(SendUpdateMark(*hid_, 1), HidSuccess);
    ASSERT_EQ(SendNotify(*hid_, 0), HidSuccess);
    ASSERT_EQ(SendNotify(*hid_, 3), HidSuccess);
    EXPECT_EQ(Log(), (std::vector<std::string>{"update-mark 0", "led-preview 00 ff ef 02 03",
                                               "sensor-lift 5", "update-mark 1", "notify 1 0",
                                               "notify 1 3"}));
}

using DeviceReads = VirtualMouseTest;

TEST_F(DeviceReads, BlocksOfEveryReportSizeComeBack) {
    // Lengths on both sides of each report-size boundary, as writes and as reads.
    const size_t lengths[] = {1, 8, 9, 42, 56, 57, 180, 1016, 1017, 2040};
    uint32_t address = 8192;
    for (const size_t length : lengths) {
        const Bytes data = Counting(length, static_cast<uint8_t>(length));
        ASSERT_EQ(WriteDeviceBlock(*hid_, address, data), HidSuccess) << length;
        Bytes back(length, 0);
        ASSERT_EQ(ReadDeviceBlock(*hid_, address, back), HidSuccess) << length;
        EXPECT_EQ(back, data) << length;
        EXPECT_EQ(Dump(address, length), data) << length;
        address += static_cast<uint32_t>(length);
    }
}

TEST_F(DeviceReads, LargestWriteUsesTheLargestReport) {
    const Bytes data = Counting(MaxBlockWriteLength);
    ASSERT_EQ(WriteDeviceBlock(*hid_, 65536 - 2048, data), HidSuccess);
    EXPECT_EQ(Dump(65536 - 2048, 2048), data);
}

TEST_F(DeviceReads, ReadAsksTwiceAndTheByteFormsMatch) {
    ASSERT_EQ(WriteDeviceByte(*hid_, 67, 3), HidSuccess);
    uint8_t value = 0;
    ASSERT_EQ(ReadDeviceByte(*hid_, 67, value), HidSuccess);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"write 67 1", "read 67 1", "read 67 1"}));
}

TEST_F(DeviceReads, ExchangeReplacesHeaderAndPayloadWithTheAnswer) {
    const Bytes data = Counting(42, 0x10);
    ASSERT_EQ(WriteDeviceBlock(*hid_, 79, data), HidSuccess);
    DeviceCommandHeader header = BlockCommandHeader(DEV_CMD_READ_BLOCK, 79, 42);
    header[7] = 0x77; // never sent, cleared by the answer
    Bytes payload(3, 0xEE);
    ASSERT_EQ(ExchangeDeviceCommand(*hid_, header, payload), HidSuccess);
    EXPECT_EQ(header, (DeviceCommandHeader{DEV_CMD_READ_BLOCK, 79, 0, 42, 0, 0xFA, 0xFA, 0}));
    ASSERT_EQ(payload.size(), 64u - 8u); // the whole answer report after its first 8 bytes
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 42), data);
}

TEST_F(DeviceReads, CurrentDpiIndexOfTheActiveProfile) {
    TDpiTableBytes table{};
    table[0] = 5;
    table[1] = 4;
    ASSERT_EQ(WriteActiveProfile(*hid_, 3), HidSuccess);
    ASSERT_EQ(WriteDpiTable(*hid_, 3, table), HidSuccess);
    const size_t writes = Log().size();

    int32_t index = -1;
    ASSERT_EQ(ReadCurrentDpiIndex(*hid_, index), HidSuccess);
    EXPECT_EQ(index, 4);
    const auto log = Log();
    EXPECT_EQ(
        std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(writes), log.end()),
        (std::vector<std::string>{"read 67 1", "read 67 1", "read 847 42", "read 847 42"}));
}

TEST_F(DeviceReads, ActiveProfileOutOfRangeIsABadAnswer) {
    ASSERT_EQ(WriteDeviceByte(*hid_, 67, 9), HidSuccess);
    int32_t index = 7;
    EXPECT_EQ(ReadCurrentDpiIndex(*hid_, index), DeviceErrorBadAnswer);
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(LogLines("read 2383").empty()); // 9 * 256 + 79 is never asked for
}

using DeviceRequestLimits = VirtualMouseTest;

TEST_F(DeviceRequestLimits, OversizedAndMisplacedRequestsAreRefusedUnsent) {
    const Bytes tooLong(MaxBlockWriteLength + 1, 0xAB);
    EXPECT_EQ(WriteDeviceBlock(*hid_, 0, tooLong), DeviceErrorRequestTooLarge);
    Bytes readTooLong(MaxBlockReadLength + 1, 0x11);
    EXPECT_EQ(ReadDeviceBlock(*hid_, 0, readTooLong), DeviceErrorRequestTooLarge);
    EXPECT_EQ(readTooLong, Bytes(MaxBlockReadLength + 1, 0x11));

    const Bytes two{1, 2};
    EXPECT_EQ(WriteDeviceBlock(*hid_, 65535, two), HidErrorInvalidRequest);
    EXPECT_EQ(WriteDeviceBlock(*hid_, 65536, two), HidErrorInvalidRequest);
    Bytes readBack(2, 0);
    EXPECT_EQ(ReadDeviceBlock(*hid_, 65535, readBack), HidErrorInvalidRequest);

    const DeviceCommandHeader header = BlockCommandHeader(DEV_CMD_WRITE_BLOCK, 0, 100);
    EXPECT_EQ(SendDeviceCommand(*hid_, header, two), HidErrorInvalidRequest); // payload short

    const TButtonTableBytes buttons{};
    EXPECT_EQ(WriteButtonTable(*hid_, 5, buttons), HidErrorInvalidRequest);
    EXPECT_EQ(WriteLedBlock(*hid_, -1, TLEDCONFIG{}), HidErrorInvalidRequest);
    EXPECT_EQ(WriteActiveProfile(*hid_, 5), HidErrorInvalidRequest);

    auto image = std::make_unique<TMacroSlotImage>();
    image->ByteCounts[0] = 3;
    image->ByteCounts[1] = 181;
    EXPECT_EQ(WriteMacroSlots(*hid_, *image), HidErrorInvalidRequest);

    EXPECT_TRUE(Log().empty());
}

TEST_F(DeviceRequestLimits, EmptyWriteSendsNothing) {
    EXPECT_EQ(WriteDeviceBlock(*hid_, 100, Bytes{}), HidSuccess);
    EXPECT_TRUE(Log().empty());
}

using DeviceFailures = VirtualMouseTest;

TEST_F(DeviceFailures, FailedWriteReturnsTheErrorAndStoresNothing) {
    ASSERT_EQ(Control({"fail-next", "1", "5"}).exitStatus, 0);
    EXPECT_EQ(WriteActiveProfile(*hid_, 2), 5u);
    EXPECT_EQ(Dump(67, 1), Bytes{0});
    EXPECT_EQ(WriteActiveProfile(*hid_, 2), HidSuccess); // only the next call failed
    EXPECT_EQ(Dump(67, 1), Bytes{2});
}

TEST_F(DeviceFailures, ReadWhoseFirstRequestFailsAsksNoMore) {
    ASSERT_EQ(WriteDeviceByte(*hid_, 67, 1), HidSuccess);
    ASSERT_EQ(Control({"fail-next", "1", "110"}).exitStatus, 0);
    uint8_t value = 0x5A;
    EXPECT_EQ(ReadDeviceByte(*hid_, 67, value), 110u);
    EXPECT_EQ(value, 0x5A);
    EXPECT_TRUE(LogLines("read").empty());
}

TEST_F(DeviceFailures, ReadWhoseSecondPassFailsLeavesTheBuffer) {
    ASSERT_EQ(WriteDeviceByte(*hid_, 67, 1), HidSuccess);
    // The first exchange makes two feature calls; the third call is the second request.
    ASSERT_EQ(Control({"fail-next", "3", "5"}).exitStatus, 0);
    Bytes buffer(1, 0x5A);
    EXPECT_NE(ReadDeviceBlock(*hid_, 67, buffer), HidSuccess);
    EXPECT_EQ(buffer, Bytes(1, 0x5A));
}

TEST_F(DeviceFailures, DpiIndexStaysWhenTheReadFails) {
    ASSERT_EQ(Control({"fail-next", "1", "5"}).exitStatus, 0);
    int32_t index = 3;
    EXPECT_EQ(ReadCurrentDpiIndex(*hid_, index), 5u);
    EXPECT_EQ(index, 3);
}

TEST_F(DeviceFailures, UnpluggedMouseAnswersWithAnErrorAtOnce) {
    ASSERT_EQ(Control({"unplug"}).exitStatus, 0);
    THIDDataParam query;
    query.UsageAndPage = VendorCollection;
    EXPECT_FALSE(hid_->IsDeviceExist(query));
    EXPECT_NE(SendNotify(*hid_, 0), HidSuccess);
    int32_t index = 2;
    EXPECT_NE(ReadCurrentDpiIndex(*hid_, index), HidSuccess);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(Control({"plug"}).exitStatus, 0);
    EXPECT_EQ(SendNotify(*hid_, 0), HidSuccess);
}

} // namespace
} // namespace zrv::testing
