/*
 * Gives each test its own mouse process and a TuiHIDData that reaches it through environment
 * variables. Set-up chooses the transport, starts the process and publishes its socket before
 * creating the TuiHIDData. The helpers run the mouse's command line and parse its printed output,
 * so they observe the mouse independently of hid_.
 */
#include "VirtualMouseFixture.h"

#include <cstdlib>
#include <sstream>

namespace zrv::testing {

// "0A ff" gives {10, 255}, and an empty line gives no bytes. A word that does not start as a hex
// number makes stoul throw.
std::vector<uint8_t> ParseHexLine(const std::string& line) {
    std::vector<uint8_t> bytes;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

void VirtualMouseTest::SetUp() {
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    // A failed ASSERT inside StartMouse leaves just that function; this wrapper makes SetUp return
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartMouse());
    // An empty identifier list accepts every interface with the vendor collection.
    hid_ = std::make_unique<TuiHIDData>(std::vector<std::string>{});
}

void VirtualMouseTest::TearDown() {
    // hid_ goes first, while the mouse it was created for still exists.
    hid_.reset();
    mouse_.reset();
}

// A test may call this again: the new mouse has another folder and socket, so the variable is set
// anew.
void VirtualMouseTest::StartMouse() {
    mouse_ = std::make_unique<VirtualMouseProcess>();
    ASSERT_TRUE(mouse_->Started()) << "cannot start " << BuiltProgram("zrv-virtual-mouse");
    // The code under test and the programs it starts find the mouse through the environment.
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", mouse_->SocketPath().c_str(), 1);
}

void VirtualMouseTest::StopMouse() {
    mouse_->Stop();
}

ProgramResult VirtualMouseTest::Control(const std::vector<std::string>& args) {
    return mouse_->Run(args);
}

std::vector<uint8_t> VirtualMouseTest::Dump(uint32_t address, size_t length) {
    const ProgramResult result = Control({"dump", std::to_string(address), std::to_string(length)});
    // EXPECT is used because ASSERT needs a function that returns void; the output is still parsed
    // after a failure.
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return ParseHexLine(result.out);
}

std::vector<std::string> VirtualMouseTest::Log() {
    const ProgramResult result = Control({"log"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream text(result.out);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> VirtualMouseTest::LogLines(const std::string& prefix) {
    std::vector<std::string> matching;
    for (const auto& line : Log()) {
        // rfind from position 0 compares just the start of the line; an empty prefix matches every
        // line.
        if (line.rfind(prefix, 0) == 0) {
            matching.push_back(line);
        }
    }
    return matching;
}

} // namespace zrv::testing
