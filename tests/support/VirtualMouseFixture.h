// A fresh zrv-virtual-mouse for each test: its own socket and state file in a temporary
// folder, with TuiHIDData switched to the virtual transport.
#pragma once

#include "ProgramRunner.h"
#include "VirtualMouseProcess.h"
#include "device/TuiHIDData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zrv::testing {

class VirtualMouseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `zrv-virtual-mouse ARGS...` against this test's mouse.
    ProgramResult Control(const std::vector<std::string>& args);
    // The mouse's memory, through its control command (not through the protocol).
    std::vector<uint8_t> Dump(uint32_t address, size_t length);
    // The commands the mouse received, oldest first.
    std::vector<std::string> Log();
    // The log lines that start with `prefix`.
    std::vector<std::string> LogLines(const std::string& prefix);

    void StartMouse();
    void StopMouse();

    std::unique_ptr<VirtualMouseProcess> mouse_;
    std::unique_ptr<TuiHIDData> hid_;
};

std::vector<uint8_t> ParseHexLine(const std::string& line);

} // namespace zrv::testing
