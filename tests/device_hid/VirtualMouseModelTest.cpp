// The virtual mouse's firmware model, driven directly without its socket.
#include "VirtualMouseModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace zrv::vmouse {
namespace {

// Puts the id first and pads with zeros to the length that belongs to that id, because the model
// refuses any other length. Report(2, {6, 0}) becomes 2, 6, 0 followed by zeros.
std::vector<uint8_t> Report(uint8_t id, std::vector<uint8_t> afterId) {
    afterId.insert(afterId.begin(), id);
    afterId.resize(FeatureReportSize(id), 0);
    return afterId;
}

// Builds a block write: command 2, then address and length with the low byte first, two 0xFA
// bytes, then the data. WriteBlock(1280, {7, 8, 9}) gives 2, 0x00, 0x05, 3, 0, 0xFA, 0xFA, 7, 8, 9
// after the report id.
std::vector<uint8_t> WriteBlock(uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {2,
                                  static_cast<uint8_t>(address),
                                  static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(data.size()),
                                  static_cast<uint8_t>(data.size() >> 8),
                                  0xFA,
                                  0xFA};
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The 8 is the id plus the seven header bytes. Up to 8 data bytes therefore go in report 2, 9
    // to 56 in report 3 and more in report 4: 42 bytes need 50 and take report 3, 77 need 85 and
    // take report 4.
    const uint8_t id = data.size() + 8 <= 16 ? 2 : data.size() + 8 <= 64 ? 3 : 4;
    return Report(id, bytes);
}

class VirtualMouseModelTest : public ::testing::Test {
protected:
    void Write(uint16_t address, const std::vector<uint8_t>& data) {
        // A failed ASSERT only leaves this helper, so the calling test carries on after it.
        ASSERT_EQ(model.SetFeature(VendorInterface, WriteBlock(address, data)), 0u);
    }
    std::vector<uint8_t> Memory(uint32_t address, uint32_t length) {
        return model.Dump(address, length).value();
    }
    // Presses a button and returns the vendor reports it sent.
    std::vector<std::vector<uint8_t>> Press(uint32_t button) {
        std::vector<std::vector<uint8_t>> sent;
        for (const auto& report : model.Press(button)) {
            // A left click reports on the mouse interface and would fail here, so the click test
            // calls model.Press itself.
            EXPECT_EQ(report.Interface, VendorInterface);
            sent.push_back(report.Bytes);
        }
        return sent;
    }
    VirtualMouseModel model;
};

TEST_F(VirtualMouseModelTest, NewMemoryIsZero) {
    EXPECT_EQ(Memory(0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Addresses run from 0 to 65535. One byte at the last address fits, while two would need
    // address 65536.
    EXPECT_TRUE(model.Dump(65535, 1).has_value());
    EXPECT_FALSE(model.Dump(65535, 2).has_value());
}

TEST_F(VirtualMouseModelTest, CommandsAreStoredAndLogged) {
    Write(144, std::vector<uint8_t>(77, 0x11));
    EXPECT_EQ(Memory(144, 77), std::vector<uint8_t>(77, 0x11));
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {3, 67, 0, 1, 0, 0xFA, 0xFA})), 0u);
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {6, 0})), 0u);
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {1, 1, 0})), 0u);
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {4, 0x00, 0xFF, 0xEF, 2, 3})), 0u);
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {5, 5})), 0u);
    // Entries come in the order the commands were sent. Addresses and lengths are in decimal, the
    // led-preview bytes in two-digit hex. The Memory call above leaves no entry, so Dump must stay
    // out of the log.
    EXPECT_EQ(model.Log(),
              (std::vector<std::string>{"write 144 77", "read 67 1", "update-mark 0", "notify 1 0",
                                        "led-preview 00 ff ef 02 03", "sensor-lift 5"}));
}

TEST_F(VirtualMouseModelTest, BlockReadAnswersInTheReportOfTheComputedSize) {
    std::vector<uint8_t> table(42);
    for (size_t i = 0; i < table.size(); ++i) {
        // The values 1 to 42 are all different and none is zero, so a shifted answer or padding in
        // place of data would show.
        table[i] = static_cast<uint8_t>(i + 1);
    }
    Write(79, table);
    ASSERT_EQ(model.SetFeature(VendorInterface, Report(2, {3, 79, 0, 42, 0, 0xFA, 0xFA})), 0u);
    // 42 data bytes plus 8 make 50, which selects report 3 with its 64 bytes. The caller has to
    // put the report id in the first byte before asking.
    std::vector<uint8_t> answer(64, 0);
    answer[0] = 3;
    ASSERT_EQ(model.GetFeature(VendorInterface, answer), 0u);
    // The answer repeats the read command's header after the id, so the data starts at byte 8 and
    // ends before byte 50. The remaining 14 bytes must be zero.
    EXPECT_EQ(std::vector<uint8_t>(answer.begin(), answer.begin() + 8),
              (std::vector<uint8_t>{3, 3, 79, 0, 42, 0, 0xFA, 0xFA}));
    EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 8, answer.begin() + 50), table);
    EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 50, answer.end()), std::vector<uint8_t>(14, 0));
}

TEST_F(VirtualMouseModelTest, MalformedFeatureReportsAreRefused) {
    // Most cases are wrong by a single property. A 16-byte report has 8 bytes left after its
    // header, so a length of 9 is one too many; address 0xFFFF with length 2 runs one byte past
    // the memory.
    const struct {
        const char* name;
        uint8_t interfaceNumber;
        std::vector<uint8_t> report;
    } cases[] = {
        {"mouse interface has no feature reports", MouseInterface, Report(2, {6, 0})},
        {"unknown report id", VendorInterface, std::vector<uint8_t>(16, 0)},
        {"length differs from the id's size", VendorInterface, std::vector<uint8_t>{2, 6, 0}},
        {"empty", VendorInterface, {}},
        {"payload longer than the report", VendorInterface, Report(2, {2, 0, 0, 9, 0, 0xFA, 0xFA})},
        {"write past the memory", VendorInterface, Report(2, {2, 0xFF, 0xFF, 2, 0, 0xFA, 0xFA})},
        {"read past the memory", VendorInterface, Report(2, {3, 0xFF, 0xFF, 2, 0, 0xFA, 0xFA})},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(model.SetFeature(each.interfaceNumber, each.report), uint32_t(EINVAL))
            << each.name;
    }
    std::vector<uint8_t> wrongSize(20, 0);
    wrongSize[0] = 2;
    EXPECT_EQ(model.GetFeature(VendorInterface, wrongSize), uint32_t(EINVAL));
    // Every refused command above went to this same model, so an empty log shows that a command is
    // checked before it is logged.
    EXPECT_TRUE(model.Log().empty());
}

TEST_F(VirtualMouseModelTest, ButtonsActOnTheActiveProfilesTable) {
    // Profile 1 is active. Its buttons: 0 notify 0x0A0B0C, 1 profile switch, 2 DPI switch,
    // 3 DPI down, 4 DPI up, 5 report rate up, 6 report rate down, 7 light switch, 8 left click.
    Write(67, {1});
    // Profile 1's data starts at 256 and its button table at offset 144 within it. The first byte
    // is the button count, followed by four bytes per button: an action code and three parameter
    // bytes. That makes 1 + 9 * 4 = 37 bytes.
    Write(256 + 144, {9, 19, 0x0C, 0x0B, 0x0A, 13, 0,  0, 0, 8, 0,  0, 0, 9, 0, 0, 0, 10, 0,
                      0, 0,  23,   0,    0,    0,  24, 0, 0, 0, 22, 0, 0, 0, 1, 0, 0, 0});
    // DPI table: 4 levels, active 1; levels 0, 1 and 3 enabled.
    std::vector<uint8_t> dpi(42, 0);
    // Byte 0 is the level count and byte 1 the active level. Each level then takes eight bytes,
    // the first being its enabled flag, so level 2's flag at 2 + 16 stays zero and the level is
    // skipped.
    dpi[0] = 4;
    dpi[1] = 1;
    dpi[2 + 0] = 1;
    dpi[2 + 8] = 1;
    dpi[2 + 24] = 1;
    Write(256 + 79, dpi);
    Write(72 + 1, {2});                                // 500 Hz
    Write(256 + 241, {0, 0, 0, 2, 3, 0, 16, 1, 1, 1}); // light mode 16

    EXPECT_EQ(Press(0), (std::vector<std::vector<uint8_t>>{{7, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0}}));
    using Reports = std::vector<std::vector<uint8_t>>;
    // In report 8 the second byte tells what changed (1 profile, 2 DPI, 6 report rate, 7 light)
    // and the third carries the new value.
    EXPECT_EQ(Press(2), (Reports{{8, 2, 3, 0, 0, 0, 0, 0}})); // 1 -> 3 (2 is disabled)
    EXPECT_EQ(Press(2), (Reports{{8, 2, 0, 0, 0, 0, 0, 0}})); // wraps to 0
    // Unlike the DPI switch, DPI down does not wrap, but it still sends a report with the
    // unchanged level.
    EXPECT_EQ(Press(3), (Reports{{8, 2, 0, 0, 0, 0, 0, 0}})); // stays at the lowest
    EXPECT_EQ(Press(4), (Reports{{8, 2, 1, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(Memory(256 + 79 + 1, 1), std::vector<uint8_t>{1});
    // A smaller value means a faster rate: 2 is 500 Hz and 1 is 1000 Hz, so "up" lowers the stored
    // byte.
    EXPECT_EQ(Press(5), (Reports{{8, 6, 1, 0, 0, 0, 0, 0}})); // 500 -> 1000 Hz
    EXPECT_EQ(Press(5), (Reports{{8, 6, 1, 0, 0, 0, 0, 0}})); // stays at 1000 Hz
    EXPECT_EQ(Press(6), (Reports{{8, 6, 2, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(Memory(73, 1), std::vector<uint8_t>{2});
    EXPECT_EQ(Press(7), (Reports{{8, 7, 1, 0, 0, 0, 0, 0}}));  // off
    EXPECT_EQ(Press(7), (Reports{{8, 7, 16, 0, 0, 0, 0, 0}})); // back to the mode it had
    EXPECT_EQ(Memory(256 + 241 + 6, 1), std::vector<uint8_t>{16});
    EXPECT_TRUE(Press(9).empty()); // beyond the table's button count

    // The click gives two reports; the first has the left button's bit set.
    const auto click = model.Press(8);
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(click[0].Interface, MouseInterface);
    EXPECT_EQ(click[0].Bytes, (std::vector<uint8_t>{1, 1, 0, 0, 0}));

    // This press comes last because it makes profile 2 active, and later presses would look in a
    // button table that this test never filled.
    EXPECT_EQ(Press(1), (Reports{{8, 1, 2, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(Memory(67, 1), std::vector<uint8_t>{2});
}

TEST_F(VirtualMouseModelTest, ProfileSwitchWrapsAfterTheFifth) {
    Write(67, {4});
    // Profile 4 is the last one. Its table at 4 * 256 + 144 = 1168 holds one button with the
    // profile switch action, so the press goes from 4 to 0.
    Write(4 * 256 + 144, {1, 13, 0, 0, 0});
    EXPECT_EQ(Press(0), (std::vector<std::vector<uint8_t>>{{8, 1, 0, 0, 0, 0, 0, 0}}));
}

class VirtualMouseStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zrv-vmouse-state-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable array
        // and not a pointer to a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(VirtualMouseStateTest, MemorySurvivesARestart) {
    const auto file = folder / "state";
    {
        VirtualMouseModel first(file);
        std::string error;
        // The file does not exist yet, and loading must still succeed so that a first start works.
        ASSERT_TRUE(first.LoadState(error));
        ASSERT_EQ(first.SetFeature(VendorInterface, WriteBlock(1280, {7, 8, 9})), 0u);
    }
    VirtualMouseModel second(file);
    std::string error;
    ASSERT_TRUE(second.LoadState(error)) << error;
    EXPECT_EQ(second.Dump(1280, 3).value(), (std::vector<uint8_t>{7, 8, 9}));
    // The file is an image of the whole memory, even though only three bytes were written.
    EXPECT_EQ(std::filesystem::file_size(file), MemorySize);
}

TEST_F(VirtualMouseStateTest, AForeignStateFileIsRefusedAndKept) {
    const auto file = folder / "state";
    {
        std::ofstream out(file);
        out << "not a mouse";
    }
    VirtualMouseModel model(file);
    std::string error;
    EXPECT_FALSE(model.LoadState(error));
    EXPECT_NE(error.find("not a virtual mouse state file"), std::string::npos);
    // The 11 bytes are the length of "not a mouse": a refused load must not replace the file with
    // a memory image.
    EXPECT_EQ(std::filesystem::file_size(file), 11u);
}

} // namespace
} // namespace zrv::vmouse
