// The session bus address named at start in place of a D-Bus autolaunch that cannot succeed.
#include "config_app/startup/BusAutolaunch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Works in a folder tree of its own, so the answers do not depend on the machine's real bus or
// launcher.
class BusAutolaunch : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(runtime_);
        fs::create_directories(emptyBin_);
        fs::create_directories(launcherBin_);
        std::ofstream(launcherBin_ / "dbus-launch") << "#!/bin/sh\n";
        fs::permissions(launcherBin_ / "dbus-launch", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The fields hold borrowed pointers into this fixture's strings, so the result must not
    // outlive the fixture. The null first field means that no bus address is named.
    zrv::BusEnvironment Environment() const {
        return {nullptr, runtimeText_.c_str(), emptyPath_.c_str(), emptyBin_};
    }

    // The process id keeps runs side by side apart. The paths below are built from this one in
    // declaration order, so it must stay first.
    fs::path root_ = fs::temp_directory_path() / ("zrv-bus-autolaunch-" + std::to_string(getpid()));
    fs::path runtime_ = root_ / "run dir";
    fs::path emptyBin_ = root_ / "bin";
    fs::path launcherBin_ = root_ / "launcher";
    std::string runtimeText_ = runtime_.string();
    std::string emptyPath_ = emptyBin_.string() + ":/nonexistent";
};

TEST_F(BusAutolaunch, TheRuntimeFoldersBusIsNamedWhenNothingCouldBeLaunched) {
    // The space is escaped as D-Bus addresses want it.
    EXPECT_EQ(zrv::AddressInPlaceOfFailingAutolaunch(Environment()),
              "unix:path=" + root_.string() + "/run%20dir/bus");
}

TEST_F(BusAutolaunch, WhateverCouldConnectOrLaunchIsLeftToDBus) {
    const std::string launcherPath = "/nonexistent:" + launcherBin_.string();
    struct Case {
        const char* what;
        zrv::BusEnvironment environment;
    };
    // Each row holds one reason to stay out: an address already named, no usable absolute runtime
    // folder, or a dbus-launch that could be run.
    const Case cases[] = {
        {"a bus named", {"unix:path=/elsewhere", runtimeText_.c_str(), emptyPath_.c_str(), {}}},
        {"no runtime folder", {nullptr, nullptr, emptyPath_.c_str(), emptyBin_}},
        {"a relative runtime folder", {"", "run", emptyPath_.c_str(), emptyBin_}},
        {"dbus-launch in its own folder",
         {nullptr, runtimeText_.c_str(), emptyPath_.c_str(), launcherBin_}},
        {"dbus-launch found on PATH",
         {nullptr, runtimeText_.c_str(), launcherPath.c_str(), emptyBin_}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zrv::AddressInPlaceOfFailingAutolaunch(c.environment), std::nullopt) << c.what;

    // Something at the bus's place, even a dangling link, is for libdbus to judge.
    fs::create_symlink(root_ / "gone", runtime_ / "bus");
    // The first test got an address from this same environment, so the link alone changes the
    // answer. A check that follows links would take a dangling one for nothing there.
    EXPECT_EQ(zrv::AddressInPlaceOfFailingAutolaunch(Environment()), std::nullopt);
}

} // namespace
