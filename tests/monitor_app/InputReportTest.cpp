// Which input reports of the mouse the monitor turns into events or forwards.
#include "common/Messages.h"
#include "monitor_app/InputReportHandling.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zrv {
namespace {

MonitorReportAction Event(int code) {
    return {MonitorReportAction::DeviceEvent, code};
}
// The event code stays 0 here, since a forwarded report carries only a message and its value.
MonitorReportAction Forward(uint32_t message, int value) {
    return {MonitorReportAction::ForwardToConfig, 0, message, value};
}

// In report 7 the first three bytes are one 24-bit field, lowest byte first, and the code is the
// number of its only set bit: 0x04 in the second byte is 8 + 2 = 10. No bit or several bits give
// nothing. In report 8 the first byte chooses the kind and the second is the value: a profile
// becomes event 21 + value for 0 to 4, while DPI, rate and light values are forwarded as they are.
TEST(InputReportTest, SevenByteReportsMapAsTheMouseMeansThem) {
    struct Case {
        const char* name;
        uint8_t reportId;
        std::vector<uint8_t> data;
        MonitorReportAction expected;
    };
    const MonitorReportAction none{};
    const Case cases[] = {
        {"key bit 10", 7, {0x00, 0x04, 0x00, 0, 0, 0, 0}, Event(10)},
        {"key bit 0", 7, {0x01, 0x00, 0x00, 0, 0, 0, 0}, Event(0)},
        {"key bit 23", 7, {0x00, 0x00, 0x80, 0, 0, 0, 0}, Event(23)},
        {"key trailing bytes ignored", 7, {0x10, 0x00, 0x00, 9, 9, 9, 9}, Event(4)},
        {"key no bit", 7, {0x00, 0x00, 0x00, 0, 0, 0, 0}, none},
        {"key two bits", 7, {0x03, 0x00, 0x00, 0, 0, 0, 0}, none},
        {"key bits in two bytes", 7, {0x01, 0x01, 0x00, 0, 0, 0, 0}, none},
        {"profile 0", 8, {1, 0, 0, 0, 0, 0, 0}, Event(21)},
        {"profile 4", 8, {1, 4, 0, 0, 0, 0, 0}, Event(25)},
        {"profile 5", 8, {1, 5, 0, 0, 0, 0, 0}, none},
        {"profile 255", 8, {1, 255, 0, 0, 0, 0, 0}, none},
        {"dpi level", 8, {2, 3, 0, 0, 0, 0, 0}, Forward(MSG_CFG_DPI_INDEX, 3)},
        {"report rate 250 Hz", 8, {6, 4, 0, 0, 0, 0, 0}, Forward(MSG_CFG_REPORT_RATE, 4)},
        {"report rate 125 Hz", 8, {6, 8, 0, 0, 0, 0, 0}, Forward(MSG_CFG_REPORT_RATE, 8)},
        {"light mode", 8, {7, 2, 0, 0, 0, 0, 0}, Forward(MSG_CFG_LIGHT_MODE, 2)},
        {"status code 0", 8, {0, 1, 0, 0, 0, 0, 0}, none},
        {"status code 3", 8, {3, 1, 0, 0, 0, 0, 0}, none},
        {"status code 255", 8, {255, 1, 0, 0, 0, 0, 0}, none},
        {"other report id", 1, {0x00, 0x04, 0x00, 0, 0, 0, 0}, none},
        {"report id 0", 0, {1, 2, 0, 0, 0, 0, 0}, none},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(InterpretInputReport(test.reportId, test.data.data(), test.data.size()),
                  test.expected);
    }
}

// A report whose content would act at 7 bytes does nothing at any other length.
TEST(InputReportTest, OnlyExactlySevenDataBytesCount) {
    // At 7 bytes these would give events 10 and 23. Both buffers hold 9 bytes, so the sizes 8 and
    // 9 below stay inside them.
    const std::vector<uint8_t> key{0x00, 0x04, 0x00, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> profile{1, 2, 0, 0, 0, 0, 0, 0, 0};
    for (size_t size : {0u, 1u, 2u, 3u, 6u, 8u, 9u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(InterpretInputReport(7, key.data(), size).kind, MonitorReportAction::None);
        EXPECT_EQ(InterpretInputReport(8, profile.data(), size).kind, MonitorReportAction::None);
    }
    // A null pointer gives no action even when the length is right.
    EXPECT_EQ(InterpretInputReport(7, nullptr, 7).kind, MonitorReportAction::None);
}

// Random ids, lengths (up to a long 4 KiB report) and bytes: never a crash, and an action
// only ever comes from a 7-byte report 7 or 8 and names a valid code.
TEST(InputReportTest, GarbageNeverActsOutsideTheKnownReports) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(7524);
    std::vector<uint8_t> bytes(4096);
    for (int round = 0; round < 20000; ++round) {
        const auto reportId = static_cast<uint8_t>(random());
        // Even rounds use the one length that can act; the others take any length from 0 to 4095.
        const size_t size = round % 2 == 0 ? 7 : random() % bytes.size();
        // Every third round keeps only the top four of 32 bits, which gives bytes from 0 to 15.
        // Such small values hit the known status codes and single key bits far more often than
        // full random bytes do.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(random() >> (round % 3 == 0 ? 28 : 0));
        const MonitorReportAction action = InterpretInputReport(reportId, bytes.data(), size);
        if (action.kind == MonitorReportAction::None)
            continue;
        ASSERT_EQ(size, 7u);
        ASSERT_TRUE(reportId == 7 || reportId == 8);
        if (action.kind == MonitorReportAction::DeviceEvent) {
            ASSERT_GE(action.eventCode, 0);
            // Profile 4 gives the highest code, 21 + 4 = 25; key bits end at 23.
            ASSERT_LE(action.eventCode, 25);
        } else {
            // What is left is a forward to the configuration program, and report 7 never causes
            // one.
            ASSERT_EQ(reportId, 8);
        }
    }
}

} // namespace
} // namespace zrv
