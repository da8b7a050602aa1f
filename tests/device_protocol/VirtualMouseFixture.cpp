#include "VirtualMouseFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zrv::test {

namespace {

const std::string VirtualMouse = "zrv-virtual-mouse";

// How often and how long to look for the freshly started mouse; it normally answers at the
// first or second try.
constexpr int ReadyAttempts = 200;
constexpr std::chrono::milliseconds ReadyPause{25};

} // namespace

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
    char pattern[] = "/tmp/zrv-protocol-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    socketPath_ = folder_ + "/mouse.sock";
    statePath_ = folder_ + "/mouse.state";
    setenv("ZRV_VIRTUAL_MOUSE_SOCKET", socketPath_.c_str(), 1);
    setenv("ZRV_HID_TRANSPORT", "virtual", 1);
    ASSERT_NO_FATAL_FAILURE(StartMouse());
    // An empty identifier list accepts every interface with the vendor collection.
    hid_ = std::make_unique<TuiHIDData>(std::vector<std::string>{});
}

void VirtualMouseTest::TearDown() {
    hid_.reset();
    StopMouse();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void VirtualMouseTest::StartMouse() {
    mouse_ = StartProgram({BuiltProgram(VirtualMouse), "serve", "--state", statePath_});
    ASSERT_GT(mouse_, 0) << "cannot start " << BuiltProgram(VirtualMouse);
    for (int attempt = 0; attempt < ReadyAttempts; ++attempt) {
        if (Control({"log"}).exitStatus == 0) {
            return;
        }
        std::this_thread::sleep_for(ReadyPause);
    }
    FAIL() << "the virtual mouse does not answer on " << socketPath_;
}

void VirtualMouseTest::StopMouse() {
    StopProgram(mouse_);
    mouse_ = -1;
}

ProgramResult VirtualMouseTest::Control(const std::vector<std::string>& args) {
    std::vector<std::string> argv{BuiltProgram(VirtualMouse)};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::vector<uint8_t> VirtualMouseTest::Dump(uint32_t address, size_t length) {
    const ProgramResult result = Control({"dump", std::to_string(address), std::to_string(length)});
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
        if (line.rfind(prefix, 0) == 0) {
            matching.push_back(line);
        }
    }
    return matching;
}

} // namespace zrv::test
