// The installation: the layout cmake --install (or the Debian package) creates, the desktop
// files and manual pages validated, and the installed programs run from there with a clean
// environment, finding their data in share/zrv and each other in bin/.
#include "FileOpenWatch.h"
#include "InstalledTree.h"

#include "common/ConfigFile.h"
#include "common/InfoOptions.h"
#include "common/ProgramFolder.h"
#include "input/HookLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zrv::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto StartTimeout = 60s;
constexpr const char* AppId = "io.github.zrv_mouse.zrvcfg";

class InstallEnvironment : public ::testing::Environment {
public:
    void TearDown() override { InstalledTree::Release(); }
};
const auto* const registered = ::testing::AddGlobalTestEnvironment(new InstallEnvironment);

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree_.Ready()) << tree_.Error();
        ASSERT_TRUE(session_.Ready());
    }

    ProgramResult Run(const std::string& program, const std::vector<std::string>& args) {
        return RunProgram(session_.Command(tree_.Program(program), args));
    }

    InstalledTree& tree_ = InstalledTree::Get();
    CleanSession session_;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pid of a process running `program` in this session (its runtime folder in its
// environment), or -1.
pid_t FindSessionProcess(const fs::path& program, const CleanSession& session) {
    const std::string marker = "XDG_RUNTIME_DIR=" + session.RuntimeFolder().string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code ignored;
        if (fs::read_symlink(entry.path() / "exe", ignored) != program) {
            continue;
        }
        const std::string environment = ReadFile(entry.path() / "environ");
        std::istringstream entries(environment);
        for (std::string line; std::getline(entries, line, '\0');) {
            if (line == marker) {
                return static_cast<pid_t>(std::stol(name));
            }
        }
    }
    return -1;
}

template <typename Condition> bool WaitUntil(Condition condition, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string Names(const std::set<fs::path>& files) {
    std::string names;
    for (const auto& file : files) {
        names += file.string() + " ";
    }
    return names;
}

// Files every installation has, relative to the prefix.
const char* const InstalledFiles[] = {
    "bin/zrvcfg",
    "bin/zrvmon",
    "bin/zrvctl",
    "bin/zrv-virtual-mouse",
    "lib/zrv/libuiHook.so",
    "share/zrv/config.ini",
    "share/zrv/profile.schema.json",
    "share/zrv/ui.local",
    "share/zrv/images/0409/background/cfgMainback.png",
    "share/zrv/images/0409/first-paint.pictures",
    "share/zrv/images/0804/icons/logo.ico",
    "share/zrv/images/0404/buttons/ok-1.png",
    "share/zrv/help/0409/index.html",
    "share/zrv/help/0804/index.html",
    "share/zrv/help/0404/index.html",
    "share/applications/io.github.zrv_mouse.zrvcfg.desktop",
    "share/metainfo/io.github.zrv_mouse.zrvcfg.metainfo.xml",
    "share/icons/hicolor/16x16/apps/io.github.zrv_mouse.zrvcfg.png",
    "share/icons/hicolor/48x48/apps/io.github.zrv_mouse.zrvcfg.png",
    "share/icons/hicolor/256x256/apps/io.github.zrv_mouse.zrvcfg.png",
    "share/bash-completion/completions/zrvctl",
};

TEST_F(Installation, EveryPartIsInItsFolder) {
    for (const char* file : InstalledFiles) {
        EXPECT_TRUE(fs::is_regular_file(tree_.Prefix() / file)) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(tree_.SystemConfigFolder() / "xdg/autostart/zrvmon.desktop"));
    // Compiled code stays out of share/.
    for (const auto& entry : fs::recursive_directory_iterator(tree_.DataFolder())) {
        EXPECT_NE(entry.path().extension(), ".so") << entry.path();
    }
}

TEST_F(Installation, TheUdevRuleIsInstalledWhereUdevReadsIt) {
    // The package puts it where Debian 12's udev reads packaged rules.
    const fs::path folder =
        tree_.OwnPrefix() ? tree_.Prefix() / "lib/udev/rules.d" : fs::path("/lib/udev/rules.d");
    for (const auto& entry : fs::directory_iterator(ZRV_SOURCE_DIR "/data/udev")) {
        if (entry.path().extension() == ".rules") {
            EXPECT_TRUE(fs::is_regular_file(folder / entry.path().filename()))
                << entry.path().filename();
        }
    }
}

TEST_F(Installation, DesktopEntriesAndMetainfoValidate) {
    for (const fs::path& entry :
         {tree_.Prefix() / "share/applications" / (std::string(AppId) + ".desktop"),
          tree_.SystemConfigFolder() / "xdg/autostart/zrvmon.desktop"}) {
        const ProgramResult result = RunProgram({"/usr/bin/desktop-file-validate", entry});
        EXPECT_EQ(result.exitStatus, 0) << entry << "\n" << result.out << result.err;
        EXPECT_EQ(result.out + result.err, "") << entry;
    }
    const fs::path metainfo =
        tree_.Prefix() / "share/metainfo" / (std::string(AppId) + ".metainfo.xml");
    const ProgramResult result =
        RunProgram({"/usr/bin/appstreamcli", "validate", "--no-net", metainfo});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
}

TEST_F(Installation, ManualPagesRenderWithoutWarnings) {
    for (const char* page : {"zrvcfg", "zrvmon", "zrvctl", "zrv-virtual-mouse"}) {
        const fs::path folder = tree_.Prefix() / "share/man/man1";
        fs::path file = folder / (std::string(page) + ".1");
        if (!fs::exists(file)) {
            file += ".gz"; // the Debian package compresses them
        }
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const ProgramResult result = RunProgram({"/usr/bin/man", "--warnings", "-l", file},
                                                {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.exitStatus, 0) << page << ": " << result.err;
        EXPECT_EQ(result.err, "") << page;
        EXPECT_NE(result.out.find("EXIT STATUS"), std::string::npos) << page;
        EXPECT_NE(result.out.find("ENVIRONMENT"), std::string::npos) << page;
    }
}

TEST_F(Installation, EveryProgramTellsItsVersionAndUsage) {
    for (const char* program : {"zrvcfg", "zrvmon", "zrvctl", "zrv-virtual-mouse"}) {
        const ProgramResult version = Run(program, {"--version"});
        EXPECT_EQ(version.exitStatus, 0) << program << version.err;
        EXPECT_EQ(version.out, std::string(program) + " " + ProgramVersion() + "\n");
        const ProgramResult help = Run(program, {"--help"});
        EXPECT_EQ(help.exitStatus, 0) << program << help.err;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program, 0), 0u) << help.out;
    }
}

TEST_F(Installation, TheHookLibraryIsFoundInTheInstalledLayout) {
    const fs::path file = PrivateLibraryFolderOf(tree_.Prefix() / "bin") / HookLibraryFileName;
    EXPECT_EQ(file, tree_.Prefix() / "lib/zrv" / HookLibraryFileName);
    THookLibrary library;
    EXPECT_EQ(library.Load(file), THookLibrary::TLoadResult::Loaded) << library.LoadError();
}

TEST_F(Installation, HelpDocumentsNamedByConfigIniAreInstalled) {
    const auto values = ReadOtherConfigFromConfigFile(tree_.DataFolder() / "config.ini");
    ASSERT_EQ(values.HelpFile.size(), 3u);
    for (const auto& [language, document] : values.HelpFile) {
        const fs::path file = tree_.DataFolder() / document;
        EXPECT_TRUE(fs::is_regular_file(file)) << language << ": " << file;
        EXPECT_GT(fs::file_size(file), 0u) << file;
    }
}

TEST_F(Installation, ZrvctlWorksFromThePrefixAgainstTheVirtualMouse) {
    const ProgramResult keys = Run("zrvctl", {"keys"});
    ASSERT_EQ(keys.exitStatus, 0) << keys.err;
    EXPECT_NE(keys.out.find("VK_RETURN"), std::string::npos);

    const fs::path profile = session_.Home() / "profile1.pfd";
    const ProgramResult defaults = Run("zrvctl", {"profile", "default", "1", profile});
    ASSERT_EQ(defaults.exitStatus, 0) << defaults.err;
    EXPECT_EQ(fs::file_size(profile), 140320u);

    BackgroundProgram mouse = StartProgram(session_.Command(
        tree_.Program("zrv-virtual-mouse"), {"serve", "--state", session_.Home() / "mouse"}));
    ASSERT_GT(mouse.Pid, 0);
    EXPECT_TRUE(WaitUntil([&] { return Run("zrv-virtual-mouse", {"log"}).exitStatus == 0; },
                          std::chrono::seconds(StartTimeout)));

    const ProgramResult apply = Run("zrvctl", {"apply", "--all"});
    EXPECT_EQ(apply.exitStatus, 0) << apply.out << apply.err;
    const ProgramResult log = Run("zrv-virtual-mouse", {"log"});
    EXPECT_NE(log.out.find("write 144 77\n"), std::string::npos) << log.out;
    EXPECT_NE(log.out.find("notify 1 0\n"), std::string::npos) << log.out;
    StopProgram(mouse);
    // The store went to the default place below the clean home.
    EXPECT_TRUE(fs::is_regular_file(session_.Home() / ".config/zrv/registry.sqlite"));
}

TEST_F(Installation, ZrvmonReadsItsTranslationsFromShareZrv) {
    FileOpenWatch watch;
    ASSERT_TRUE(watch.Watch(tree_.DataFolder()));
    BackgroundProgram monitor = StartProgram(session_.Command(tree_.Program("zrvmon")));
    ASSERT_GT(monitor.Pid, 0);
    const auto missing = watch.WaitForOpens(
        {tree_.DataFolder() / "ui.local", tree_.DataFolder() / "config.ini"}, StartTimeout);
    EXPECT_TRUE(missing.empty()) << "not opened: " << Names(missing);
    ::kill(monitor.Pid, SIGTERM);
    EXPECT_EQ(WaitForProgram(monitor), 0);
}

TEST_F(Installation, ZrvcfgFindsItsDataAndStartsTheInstalledZrvmon) {
    const fs::path data = tree_.DataFolder();
    const fs::path background = data / "images/0409/background";
    FileOpenWatch watch;
    ASSERT_TRUE(watch.Watch(data));
    ASSERT_TRUE(watch.Watch(background));
    BackgroundProgram window = StartProgram(session_.Command(tree_.Program("zrvcfg")));
    ASSERT_GT(window.Pid, 0);

    const auto missing = watch.WaitForOpens(
        {data / "config.ini", data / "ui.local", background / "cfgMainback.png"}, StartTimeout);
    EXPECT_TRUE(missing.empty()) << "not opened: " << Names(missing);

    // zrvcfg starts the monitor that sits beside it in bin/.
    pid_t monitor = -1;
    EXPECT_TRUE(WaitUntil(
        [&] { return (monitor = FindSessionProcess(tree_.Program("zrvmon"), session_)) > 0; },
        std::chrono::seconds(StartTimeout)));
    if (monitor > 0) {
        ::kill(monitor, SIGTERM);
        EXPECT_TRUE(
            WaitUntil([&] { return ::kill(monitor, 0) != 0; }, std::chrono::seconds(StartTimeout)));
    }
    // Still running: it did not end on a missing file.
    ASSERT_EQ(::kill(window.Pid, 0), 0);
    StopProgram(window);
}

} // namespace
} // namespace zrv::testing
