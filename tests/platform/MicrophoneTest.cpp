// Microphone mute against a real PulseAudio server with a null source.
#include "platform/Microphone.h"
#include "PulseServer.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zrv {
namespace {

using namespace std::chrono_literals;
using testing::PulseServer;

// Waits for the toggle with a bound against hanging; the toggle bounds itself well below it.
MuteToggle Finish(std::future<MuteToggle> outcome) {
    EXPECT_EQ(outcome.wait_for(20s), std::future_status::ready);
    return outcome.get();
}

std::string ServerLog(const PulseServer& server) {
    std::ifstream file(server.logFile());
    return {std::istreambuf_iterator<char>(file), {}};
}

// The sound clients of a test keep their files (the cookie) in a private home.
class MicrophoneTest : public ::testing::Test {
protected:
    TempFolder home;
    ScopedEnv homeEnv{"HOME", home.path().c_str()};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", (home.path() / ".config").c_str()};
};

bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    return std::getline(cards, line) && line.find("no soundcards") == std::string::npos;
}

TEST_F(MicrophoneTest, ToggleFlipsTheDefaultSourceAndASecondToggleRestoresIt) {
    PulseServer server;
    ASSERT_TRUE(server.running()) << ServerLog(server);
    ScopedEnv env("PULSE_SERVER", server.address().c_str());
    Microphone microphone;
    for (const bool initial : {false, true}) {
        SCOPED_TRACE(initial ? "starting muted" : "starting unmuted");
        ASSERT_TRUE(server.setSourceMuted(initial));
        EXPECT_EQ(Finish(microphone.ToggleMute()), MuteToggle::PulseToggled);
        EXPECT_EQ(server.sourceMuted(), !initial);
        EXPECT_EQ(Finish(microphone.ToggleMute()), MuteToggle::PulseToggled);
        EXPECT_EQ(server.sourceMuted(), initial);
    }
}

// The state handler hears the state the source has after each toggle (the monitor shows it).
TEST_F(MicrophoneTest, TheStateHandlerTellsTheNewState) {
    PulseServer server;
    ASSERT_TRUE(server.running()) << ServerLog(server);
    ScopedEnv env("PULSE_SERVER", server.address().c_str());
    Microphone microphone;
    for (const bool initial : {false, true}) {
        SCOPED_TRACE(initial ? "starting muted" : "starting unmuted");
        ASSERT_TRUE(server.setSourceMuted(initial));
        std::optional<bool> told;
        EXPECT_EQ(Finish(microphone.ToggleMute([&told](bool muted) { told = muted; })),
                  MuteToggle::PulseToggled);
        EXPECT_EQ(told, std::optional<bool>(!initial)); // set before the future is ready
        EXPECT_EQ(server.sourceMuted(), !initial);
    }
}

TEST_F(MicrophoneTest, QuickSuccessivePressesAreAllCarriedOut) {
    PulseServer server;
    ASSERT_TRUE(server.running()) << ServerLog(server);
    ScopedEnv env("PULSE_SERVER", server.address().c_str());
    ASSERT_TRUE(server.setSourceMuted(false));
    Microphone microphone;
    std::vector<std::future<MuteToggle>> presses;
    for (int i = 0; i < 3; ++i)
        presses.push_back(microphone.ToggleMute());
    for (auto& press : presses)
        EXPECT_EQ(Finish(std::move(press)), MuteToggle::PulseToggled);
    EXPECT_EQ(server.sourceMuted(), true);
}

TEST_F(MicrophoneTest, ReconnectsAfterTheSoundServerRestarted) {
    Microphone microphone;
    for (int round = 0; round < 2; ++round) {
        PulseServer server;
        ASSERT_TRUE(server.running()) << ServerLog(server);
        ScopedEnv env("PULSE_SERVER", server.address().c_str());
        ASSERT_TRUE(server.setSourceMuted(false));
        EXPECT_EQ(Finish(microphone.ToggleMute()), MuteToggle::PulseToggled);
        EXPECT_EQ(server.sourceMuted(), true);
    }
}

TEST_F(MicrophoneTest, WithoutASoundServerNothingHangsAndTheNextPressTriesAgain) {
    TempFolder folder;
    // A server socket that takes the connection but never says a word, and one that is gone.
    const std::string silent = (folder.path() / "silent").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, silent.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    Microphone microphone(300ms);
    for (const std::string& server : {"unix:" + silent, "unix:" + silent + "-missing"}) {
        SCOPED_TRACE(server);
        ScopedEnv env("PULSE_SERVER", server.c_str());
        for (int press = 0; press < 2; ++press) {
            const MuteToggle outcome = Finish(microphone.ToggleMute());
            EXPECT_NE(outcome, MuteToggle::PulseToggled);
            if (!HasSoundCard()) {
                EXPECT_EQ(outcome, MuteToggle::NoDevice);
            }
        }
    }
    close(listener);

    // Once a server answers, the same object uses it.
    PulseServer real;
    ASSERT_TRUE(real.running()) << ServerLog(real);
    ScopedEnv env("PULSE_SERVER", real.address().c_str());
    ASSERT_TRUE(real.setSourceMuted(true));
    EXPECT_EQ(Finish(microphone.ToggleMute()), MuteToggle::PulseToggled);
    EXPECT_EQ(real.sourceMuted(), false);
}

} // namespace
} // namespace zrv
