// The report descriptor parser against real-world descriptors and malformed input.
#include "device/HidReportDescriptor.h"

#include "VirtualMouseModel.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

// A gaming mouse: 16 buttons, 12-bit X and Y, wheel and AC pan; no report ids.
const std::vector<uint8_t> GamingMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01,
    0x29, 0x10, 0x15, 0x00, 0x25, 0x01, 0x95, 0x10, 0x75, 0x01, 0x81, 0x02, 0x05, 0x01,
    0x16, 0x01, 0xF8, 0x26, 0xFF, 0x07, 0x75, 0x0C, 0x95, 0x02, 0x09, 0x30, 0x09, 0x31,
    0x81, 0x06, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x09, 0x38, 0x81, 0x06,
    0x05, 0x0C, 0x0A, 0x38, 0x02, 0x95, 0x01, 0x81, 0x06, 0xC0, 0xC0};

// A keyboard (report 1: modifiers, reserved byte, six key slots, five LEDs) with a consumer
// control collection (report 2: one 16-bit usage).
const std::vector<uint8_t> KeyboardWithConsumer = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15,
    0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x95, 0x05, 0x75, 0x01, 0x91, 0x02, 0x95, 0x01, 0x75,
    0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00,
    0x29, 0x65, 0x81, 0x00, 0xC0, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x15, 0x00,
    0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};

std::vector<uint8_t> VirtualDescriptor(uint8_t interfaceNumber) {
    const auto descriptor = vmouse::Interfaces()[interfaceNumber].ReportDescriptor;
    return {descriptor.begin(), descriptor.end()};
}

struct ExpectedCollection {
    uint16_t usagePage, usage;
    uint32_t input, output, feature;
};

struct DescriptorCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    bool usesReportIds;
    std::vector<ExpectedCollection> collections;
};

TEST(HidReportDescriptor, CollectionsAndReportLengthsOfRealDescriptors) {
    const DescriptorCase cases[] = {
        {"gaming mouse", GamingMouse, false, {{0x01, 0x02, 8, 0, 0}}},
        {"keyboard with consumer control",
         KeyboardWithConsumer,
         true,
         {{0x01, 0x06, 9, 2, 0}, {0x0C, 0x01, 3, 0, 0}}},
        {"virtual mouse, mouse interface", VirtualDescriptor(0), true, {{0x01, 0x02, 5, 0, 0}}},
        {"virtual mouse, vendor interface",
         VirtualDescriptor(1),
         true,
         {{0xFFA0, 0x01, 8, 0, 4096}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto info = ParseReportDescriptor(each.descriptor);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->UsesReportIds, each.usesReportIds);
        ASSERT_EQ(info->Collections.size(), each.collections.size());
        for (size_t i = 0; i < each.collections.size(); ++i) {
            const auto& got = info->Collections[i];
            const auto& want = each.collections[i];
            EXPECT_EQ(got.UsagePage, want.usagePage);
            EXPECT_EQ(got.Usage, want.usage);
            EXPECT_EQ(got.InputReportLength, want.input);
            EXPECT_EQ(got.OutputReportLength, want.output);
            EXPECT_EQ(got.FeatureReportLength, want.feature);
        }
    }
}

struct PressedCase {
    const char* name;
    const std::vector<uint8_t>* descriptor;
    size_t collection;
    std::vector<uint8_t> report; // id first
    std::vector<uint16_t> pressed;
};

TEST(HidReportDescriptor, PressedButtonUsages) {
    const PressedCase cases[] = {
        {"mouse buttons 1 and 3", &GamingMouse, 0, {0, 0x05, 0x00, 0x10, 0, 0, 0, 0}, {1, 3}},
        {"mouse button 16", &GamingMouse, 0, {0, 0x00, 0x80, 0, 0, 0, 0, 0}, {16}},
        {"mouse nothing pressed, motion only", &GamingMouse, 0, {0, 0, 0, 0xFF, 0xFF, 0, 0, 0}, {}},
        {"left shift with A and B",
         &KeyboardWithConsumer,
         0,
         {1, 0x02, 0x00, 0x04, 0x05, 0, 0, 0, 0},
         {0xE1, 0x04, 0x05}},
        {"consumer volume up", &KeyboardWithConsumer, 1, {2, 0xE9, 0x00}, {0xE9}},
        {"report of another id", &KeyboardWithConsumer, 1, {1, 0xE9, 0x00}, {}},
        {"short report: fields past its end are skipped",
         &KeyboardWithConsumer,
         0,
         {1, 0x02},
         {0xE1}},
        {"empty report", &GamingMouse, 0, {}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto info = ParseReportDescriptor(*each.descriptor);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(PressedButtonUsages(info->Collections.at(each.collection), each.report),
                  each.pressed);
    }
}

TEST(HidReportDescriptor, MalformedDescriptorsAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"item data cut off", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x26, 0xFF}},
        {"collection never ended", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
        {"end without collection", {0xC0}},
        {"pop without push", {0xB4}},
        {"report id 0", {0x85, 0x00}},
        {"long item cut off", {0xFE, 0x10, 0x00, 0x01}},
        {"unknown main item", {0xA1, 0x01, 0xD0, 0xC0}},
    };
    for (const auto& each : cases) {
        EXPECT_FALSE(ParseReportDescriptor(each.bytes).has_value()) << each.name;
    }
    EXPECT_TRUE(ParseReportDescriptor({}).has_value()); // nothing in it is not an error
}

TEST(HidReportDescriptor, NestingAndPushDepthAreBounded) {
    std::vector<uint8_t> deep;
    for (int i = 0; i < 100; ++i) {
        deep.insert(deep.end(), {0xA1, 0x00});
    }
    for (int i = 0; i < 100; ++i) {
        deep.push_back(0xC0);
    }
    EXPECT_FALSE(ParseReportDescriptor(deep).has_value());
    const std::vector<uint8_t> pushes(100, 0xA4);
    EXPECT_FALSE(ParseReportDescriptor(pushes).has_value());
}

} // namespace
} // namespace zrv
