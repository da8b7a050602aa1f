// The pointer settings on real desktops' stores: a private Xvfb server read back with
// XGetPointerControl, GSettings with the keyfile backend, KDE's configuration files, and
// Qt's double-click interval of the own process.
#include "platform/PointerSettings.h"
#include "platform/GnomePointerBackend.h"
#include "platform/KdeConfigFile.h"
#include "platform/KdePointerBackend.h"
#include "platform/PointerSettingsQt.h"
#include "platform/X11PointerBackend.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: its macros (None, Status, ...) clash with names in the headers above.
#include <X11/Xlib.h>

namespace zrv {
namespace {

namespace fs = std::filesystem;

// mkdtemp overwrites the six X's in place, so the pattern has to be a writable string. The folder
// is not removed here; that is up to each caller.
fs::path MakeTemporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// text comparison in the caller.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GSettings takes its backend and the configuration folder once per process, so both are
// fixed before anything runs: the keyfile backend in a folder of our own.
struct GSettingsKeyfileHome {
    GSettingsKeyfileHome() : folder(MakeTemporaryFolder("zrv-gsettings")) {
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~GSettingsKeyfileHome() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};
// At namespace scope the constructor runs before main, and so before the first test can touch
// GSettings. Both GNOME tests share this one keyfile.
const GSettingsKeyfileHome gsettingsHome;

// A private X server on a display number of its own choosing. It must not reset when the
// last client leaves: a reset would restore the pointer control before it is read back.
class Xvfb {
public:
    // Starts the server as a child and learns its display number through a pipe. Whatever goes
    // wrong on the way leaves display_ empty, and the fixture turns that into a skip.
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   "-screen", "0", "320x240x24", static_cast<char*>(nullptr));
            // Reached only if the exec failed. A plain exit would run the static destructors in
            // the child too, and gsettingsHome would delete the folder the parent still uses.
            _exit(127);
        }
        // With the parent's copy of the write end closed, a child that dies gives end of file at
        // once instead of a ten-second wait.
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        // The server writes its display number when it accepts connections.
        while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~Xvfb() {
        // The check matters: kill with -1 would signal every process the user may signal. The
        // waitpid afterwards reaps the child, so no zombie stays behind.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct PointerControl {
    int numerator;
    int denominator;
    int threshold;
    bool operator==(const PointerControl&) const = default;
};

PointerControl ReadPointerControl(const std::string& displayName) {
    // Stays at -1 when the display cannot be opened, which matches no expected value and so fails
    // the comparison.
    PointerControl control{-1, -1, -1};
    Display* display = XOpenDisplay(displayName.c_str());
    if (display) {
        XGetPointerControl(display, &control.numerator, &control.denominator, &control.threshold);
        XCloseDisplay(display);
    }
    return control;
}

// One server serves the whole suite, so the pointer control carries over from test to test. A test
// must set what it reads back.
class X11PointerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new Xvfb; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (server_->display().empty()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
    }
    static Xvfb* server_;
};
Xvfb* X11PointerTest::server_ = nullptr;

TEST_F(X11PointerTest, EveryLevelReachesThePointerControl) {
    // Each expected control differs from the one before it, so a level that changed nothing would
    // be noticed.
    const struct {
        int level;
        PointerControl expected;
    } cases[] = {
        {1, {2, 1, 7}}, {2, {3, 1, 4}}, {3, {2, 1, 4}}, {0, {1, 1, 0}}, // off
    };
    X11PointerBackend backend(server_->display());
    for (const auto& c : cases) {
        EXPECT_EQ(backend.SetAcceleration(c.level), PointerSettingResult::Done);
        EXPECT_EQ(ReadPointerControl(server_->display()), c.expected) << "level " << c.level;
    }
}

TEST_F(X11PointerTest, WhatTheServerCannotTakeIsReportedNotFaked) {
    PointerSettings settings(std::make_unique<X11PointerBackend>(server_->display()));
    settings.ApplyPointerSettings({15, 5, 1});
    // The read-back below must still show 2/1 with threshold 7, the values of level 1 from the
    // call before.
    settings.ApplyPointerSettings({15, 5, 7}); // no such level: acceleration stays
    settings.SetDoubleClickTime(300);
    EXPECT_EQ(ReadPointerControl(server_->display()), (PointerControl{2, 1, 7}));
    // Xvfb's pointer is no libinput device; wheel lines and double-click are toolkit matters.
    EXPECT_EQ(settings.Unsupported(),
              (std::set<std::string>{"X11: pointer speed", "X11: wheel scroll lines",
                                     "X11: double-click time"}));
}

TEST_F(X11PointerTest, DesktopDecidesTheBackend) {
    // A forced name beats the desktop: "kde" under GNOME gives KDE, and "none" gives no backend
    // even with a running server. Otherwise the desktop name decides, also as one entry of a
    // colon-separated list.
    const struct {
        const char* forced;
        const char* desktop;
        const char* display;
        std::string expected;
    } cases[] = {
        {"", "KDE", "", "KDE"},
        {"", "ubuntu:GNOME", "", "GNOME"},
        {"", "XFCE", server_->display().c_str(), "X11"},
        {"", "XFCE", "", "none"},
        {"kde", "GNOME", "", "KDE"},
        {"none", "GNOME", server_->display().c_str(), "none"},
    };
    for (const auto& c : cases) {
        setenv("ZRV_POINTER_BACKEND", c.forced, 1);
        setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        setenv("DISPLAY", c.display, 1);
        PointerSettings settings(PointerSettings::ChooseBackend());
        EXPECT_EQ(settings.BackendName(), c.expected) << c.forced << "/" << c.desktop;
    }
    // The environment belongs to the whole process, so the last case's values must not reach later
    // tests.
    unsetenv("ZRV_POINTER_BACKEND");
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DISPLAY");
}

TEST(GnomePointerTest, TheRunningDesktopsBackendIsChosenWhenASettingIsFirstMade) {
    // Made while no backend is wanted: the choice waits for the first setting.
    setenv("ZRV_POINTER_BACKEND", "none", 1);
    const std::shared_ptr<PointerSettings> settings = PointerSettings::ForRunningDesktop();
    setenv("ZRV_POINTER_BACKEND", "gnome", 1);
    settings->SetDoubleClickTime(333);
    // Removed before the name is checked: the backend picked by the first setting has to stay.
    unsetenv("ZRV_POINTER_BACKEND");
    EXPECT_EQ(settings->BackendName(), "GNOME");
    EXPECT_NE(ReadFile(gsettingsHome.folder / "glib-2.0" / "settings" / "keyfile")
                  .find("double-click=333"),
              std::string::npos);
}

TEST(GnomePointerTest, SettingsReachTheKeyfile) {
    ASSERT_TRUE(GnomePointerBackend::Available()) << "gsettings-desktop-schemas missing";
    PointerSettings settings(std::make_unique<GnomePointerBackend>());
    // The fields are pointer speed, wheel lines and acceleration level. Speed 10 is the middle:
    // (15 - 10) / 10 gives 0.5, and speed 1 further down gives -0.9. Level 0 selects the flat
    // profile, level 3 the adaptive one.
    settings.ApplyPointerSettings({15, 4, 0});
    settings.SetDoubleClickTime(250);

    const std::string keyfile =
        ReadFile(gsettingsHome.folder / "glib-2.0" / "settings" / "keyfile");
    EXPECT_NE(keyfile.find("[org/gnome/desktop/peripherals/mouse]"), std::string::npos) << keyfile;
    EXPECT_NE(keyfile.find("speed=0.5"), std::string::npos) << keyfile;
    EXPECT_NE(keyfile.find("accel-profile='flat'"), std::string::npos) << keyfile;
    EXPECT_NE(keyfile.find("double-click=250"), std::string::npos) << keyfile;
    EXPECT_EQ(settings.Unsupported(), std::set<std::string>{"GNOME: wheel scroll lines"});

    settings.ApplyPointerSettings({1, 4, 3});
    const std::string changed =
        ReadFile(gsettingsHome.folder / "glib-2.0" / "settings" / "keyfile");
    EXPECT_NE(changed.find("speed=-0.9"), std::string::npos) << changed;
    EXPECT_NE(changed.find("accel-profile='adaptive'"), std::string::npos) << changed;
}

TEST(KdeConfigFileTest, OneKeyChangesAndEverythingElseStays) {
    // A missing group is appended after a blank line, and a missing key goes at the end of its
    // group, before the blank line. XY, X[$e] and the X of another group are different keys and
    // stay. "X = 0" does match and is rewritten without the spaces.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[Mouse]\nX=1\n"},
        {"[Keyboard]\nRepeat=true\n", "[Keyboard]\nRepeat=true\n\n[Mouse]\nX=1\n"},
        {"[Mouse]\nX=0\nY=2\n", "[Mouse]\nX=1\nY=2\n"},
        {"[Mouse]\nXY=5\n\n[Other]\nX=9\n", "[Mouse]\nXY=5\nX=1\n\n[Other]\nX=9\n"},
        {"# comment\n[Mouse]\nX[$e]=7\nX = 0\n", "# comment\n[Mouse]\nX[$e]=7\nX=1\n"},
    };
    const fs::path folder = MakeTemporaryFolder("zrv-kde");
    const fs::path file = folder / "kcminputrc";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next call reads it.
        std::ofstream(file, std::ios::trunc) << c.before;
        ASSERT_TRUE(SetKdeConfigValue(file, "Mouse", "X", "1"));
        EXPECT_EQ(ReadFile(file), c.after) << c.before;
    }
    fs::remove_all(folder);
}

TEST(KdeConfigFileTest, WhatIsNoConfigurationFileIsLeftAlone) {
    const fs::path folder = MakeTemporaryFolder("zrv-kde");
    const fs::path pipe = folder / "pipe";
    // Nobody ever writes to this pipe, so a plain blocking open for reading would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(folder / "folder");
    // One byte over the limit, the smallest size that has to be refused.
    std::ofstream(folder / "huge") << std::string(MaxKdeConfigFileSize + 1, '#');
    for (const fs::path& file : {pipe, folder / "folder", folder / "huge"}) {
        SCOPED_TRACE(file);
        const auto typeBefore = fs::symlink_status(file).type();
        // In a child with an alarm: a pipe must not block the pointer worker, and a test of
        // that must not block the suite.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);
            // The status is inverted: 0 means the file was refused, 1 that a change was reported.
            // If the alarm fires, the signal ends the child and WIFEXITED is false. _exit again
            // skips the static destructors.
            _exit(SetKdeConfigValue(file, "Mouse", "X", "1") ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // Catches a pipe or folder that was replaced by a regular file.
        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
    }
    EXPECT_EQ(fs::file_size(folder / "huge"), MaxKdeConfigFileSize + 1);
    fs::remove_all(folder);
}

// The files are compared whole, so the order of the keys counts as well. Speed 12 becomes 0.2 on
// the same scale as for GNOME, and level 2 is not flat. The double-click time joins the [KDE]
// group that the wheel lines created.
TEST(KdePointerTest, EverySettingHasItsKey) {
    const fs::path folder = MakeTemporaryFolder("zrv-kde");
    PointerSettings settings(std::make_unique<KdePointerBackend>(folder));
    settings.ApplyPointerSettings({12, 6, 2});
    settings.SetDoubleClickTime(450);
    EXPECT_EQ(ReadFile(folder / "kcminputrc"),
              "[Mouse]\nXLbInptAccelProfileFlat=false\nXLbInptPointerAcceleration=0.2\n");
    EXPECT_EQ(ReadFile(folder / "kdeglobals"),
              "[KDE]\nWheelScrollLines=6\nDoubleClickInterval=450\n");
    EXPECT_TRUE(settings.Unsupported().empty());
    fs::remove_all(folder);
}

TEST(OwnProcessDoubleClick, QtTakesTheInterval) {
    // QGuiApplication keeps a reference to argc and uses argv for its whole lifetime, so both are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    SetDoubleClickTimeHere(321, nullptr);
    EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 321);
}

} // namespace
} // namespace zrv
