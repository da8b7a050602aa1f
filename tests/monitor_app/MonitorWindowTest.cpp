// The monitor's window with a real store, a real message bus and the configuration program
// played by a peer process.
#include "QtTestSupport.h"
#include "ScopedEnv.h"
#include "app/DesktopSettings.h"
#include "common/FunctionTable.h"
#include "common/Messages.h"
#include "i18n/qt/QtTranslate.h"
#include "i18n/qt/TuiLanguage.h"
#include "monitor_app/DeviceEventDispatch.h"
#include "monitor_app/MemoryTrim.h"
#include "monitor_app/MonitorTray.h"
#include "monitor_app/TZRVMONMAIN.h"
#include "monitor_app/app_profiles/ApplicationProfiles.h"
#include "monitor_app/notifications/MouseChangeNotices.h"
#include "monitor_app/notifications/MouseChangeText.h"
#include "platform/MessageBus.h"
#include "platform/RuntimeDir.h"
#include "profiles/RegistryStore.h"
#include "profiles/TDM.h"
#include "profiles/UserFolders.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace zrv {
namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";

void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zrvmon-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// The configuration program: answers MSG_CFG_SELECT_PROFILE with MSG_MON_RELOAD_PROFILES.
class ConfigPeer {
public:
    explicit ConfigPeer(const std::filesystem::path& folder) {
        process_.start(ZRV_BUS_PEER,
                       {"--class", ConfigWindowClass, "--folder", QString::fromStdString(folder),
                        "--nested-to", MonitorWindowClass});
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        EXPECT_EQ(process_.readLine().trimmed(), "ready");
    }
    ~ConfigPeer() {
        process_.kill();
        process_.waitForFinished();
    }
    // Lines printed so far (waits, handling events, until at least `count` are there).
    QStringList lines(int count) {
        PumpUntil([&] {
            received_ += QString::fromUtf8(process_.readAllStandardOutput());
            return received_.split('\n', Qt::SkipEmptyParts).size() >= count;
        });
        return received_.split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess process_;
    QString received_;
};

class MonitorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        dm = std::make_unique<TDM>(ConfigFile);
        bus = std::make_unique<MessageBus>(MonitorWindowClass);
        window = std::make_unique<TZRVMONMAIN>(*dm, *bus);
        bus->setHandler([this](uint32_t message, int64_t wParam, int64_t lParam) {
            return window->HandleMessage(message, wParam, lParam);
        });
        ASSERT_TRUE(bus->listen());
    }

    std::optional<uint32_t> StoredProfileId() {
        RegistryStore store(RegistryDatabasePath());
        const auto value =
            store.ReadValue(HKEY_CURRENT_USER, dm->FOptionsFromConfigFile.ProfileRegFolder,
                            ActiveProfileIdValueName);
        if (!value || value->Type != REG_DWORD || value->Data.size() != 4)
            return std::nullopt;
        return value->Data[0] | value->Data[1] << 8 | value->Data[2] << 16 | value->Data[3] << 24;
    }

    QString MenuCaption(int position) const {
        return window->Tray().menu()->actions().at(position)->text();
    }

    TempFolder temp;
    ScopedEnv home{"HOME", (temp.path() / "home").c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", (temp.path() / "config").c_str()};
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", (temp.path() / "documents").c_str()};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", temp.path().c_str()};
    ScopedEnv pulse{"PULSE_SERVER", "unix:/nonexistent"};
    // No session bus: the notices of mouse changes never reach the desktop running the tests.
    ScopedEnv sessionBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<MessageBus> bus;
    std::unique_ptr<TZRVMONMAIN> window;
};

TEST_F(MonitorWindowTest, StartsHiddenWithTheTrayMenu) {
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->objectName(), "TZRVMONMAIN");
    const QList<QAction*> items = window->Tray().menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->objectName(), "Config1");
    EXPECT_EQ(items[1]->objectName(), "About1");
    EXPECT_FALSE(items[1]->isVisible());
    EXPECT_EQ(items[2]->objectName(), "ShowChanges1");
    EXPECT_TRUE(items[2]->isCheckable());
    EXPECT_TRUE(items[2]->isChecked()); // on by default
    EXPECT_EQ(items[3]->objectName(), "Exit1");
}

// The check item turns the notices off and on; the choice is stored and the next start of
// the monitor takes it. Turned off, a change on the mouse reaches no notification service
// (none is even looked for).
TEST_F(MonitorWindowTest, ShowChangesItemIsStoredAndTurnsTheNoticesOff) {
    QAction* item = window->Tray().menu()->findChild<QAction*>("ShowChanges1");
    ASSERT_NE(item, nullptr);
    item->trigger(); // unchecks
    EXPECT_FALSE(window->Notices().Enabled());
    const uint8_t dpiLevel[] = {2, 1, 0, 0, 0, 0, 0};
    window->HandleInputReport(8, dpiLevel, sizeof dpiLevel);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Notices().Notifier(), nullptr);

    const auto restarted = [&] {
        window.reset();
        window = std::make_unique<TZRVMONMAIN>(*dm, *bus);
        return window->Tray().menu()->findChild<QAction*>("ShowChanges1");
    };
    item = restarted();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window->Notices().Enabled());
    item->trigger(); // checks again
    EXPECT_TRUE(restarted()->isChecked());
}

// Rules in a session without X11: they are kept, and the tray hint says that they cannot
// switch here; without rules the hint says nothing of it.
TEST_F(MonitorWindowTest, TrayHintSaysWhenProfilesPerApplicationCannotSwitch) {
    ScopedEnv noDisplay{"DISPLAY", nullptr};
    DesktopSettings settings(dm->Registry(), dm->FOptionsFromConfigFile.ProfileRegFolder);
    const auto* icon = window->Tray().findChild<QSystemTrayIcon*>("TrayIcon1");
    ASSERT_NE(icon, nullptr);
    // In the monitor's language, whichever the store gives it.
    const QString hint = translateQ("Profiles per application cannot switch in this session");

    ApplicationRules rules;
    SetRule(rules, "firefox", 1);
    ASSERT_TRUE(settings.SaveRules(rules));
    window->HandleMessage(MSG_MON_RELOAD_RULES, 0, 0);
    EXPECT_TRUE(window->AppProfiles().Unavailable());
    EXPECT_EQ(window->AppProfiles().Rules(), rules);
    EXPECT_TRUE(icon->toolTip().contains(hint)) << icon->toolTip().toStdString();

    ASSERT_TRUE(settings.SaveRules({}));
    window->HandleMessage(MSG_MON_RELOAD_RULES, 0, 0);
    EXPECT_FALSE(window->AppProfiles().Unavailable());
    EXPECT_FALSE(icon->toolTip().contains(hint)) << icon->toolTip().toStdString();
}

// The notices are in the monitor's language.
TEST_F(MonitorWindowTest, NoticeTextsFollowTheLanguage) {
    TMouseProfileInfo* profile = &dm->FCurrentProfileInfo;
    profile->ConfigInfo.CPIState[2].X = 1600;
    profile->ConfigInfo.CPIState[2].Y = 1600;
    profile->ConfigInfo.CPIState[3].X = 800;
    profile->ConfigInfo.CPIState[3].Y = 1600;
    const struct {
        const char* shortId;
        int level;
        const char* text;
    } cases[] = {
        {"US", 2, "Profile 2 - DPI 1600"},
        {"US", 3, "Profile 2 - DPI 800 x 1600"},
        {"CH", 2, "配置 2 - DPI 1600"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        window->Language().SetLang(test.shortId);
        EXPECT_EQ(ProfileDpiText(1, *profile, test.level), QString::fromUtf8(test.text));
    }
    window->Language().SetLang("CH");
    EXPECT_EQ(ReportRateText(2), QString::fromUtf8("回报率 500 Hz"));
    EXPECT_EQ(LightModeText(LightModeOff), QString::fromUtf8("灯光模式：关闭灯光"));
    EXPECT_EQ(MicrophoneText(true), QString::fromUtf8("麦克风已静音"));
    window->Language().SetLang("US");
    EXPECT_EQ(MicrophoneText(false), "Microphone on");
}

TEST_F(MonitorWindowTest, ReloadTakesTheSavedProfilesAndTheProfileTheMessageCarries) {
    { // the configuration program edits profile 4 and saves it
        TDM configProgram(ConfigFile);
        ASSERT_TRUE(configProgram.SwitchToProfile(3));
        TBUTTONFUNCINFO& entry = configProgram.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[4];
        entry.FunctionRowIndex = MicrophoneMuteRow;
        entry.FunctionClass = FunctionClassHostNotify;
        configProgram.SaveCurrentProfileInfoToRegistry();
    }
    EXPECT_NE(DispatchDeviceEvent(4, dm->FCurrentProfileInfo).kind, MonitorAction::MicrophoneMute);

    // As after start: the monitor has given back its profile streams.
    ReleaseUnusedMemory(*dm);
    ASSERT_TRUE(dm->IsProfileStreamReleased(3));
    window->HandleMessage(MSG_MON_RELOAD_PROFILES, 1, 3);
    EXPECT_EQ(dm->FProfileIndex, 3);
    EXPECT_EQ(StoredProfileId(), 3u);
    EXPECT_EQ(DispatchDeviceEvent(4, dm->FCurrentProfileInfo).kind, MonitorAction::MicrophoneMute);
    for (int index = 0; index < ProfileCount; ++index) {
        EXPECT_TRUE(dm->IsProfileStreamReleased(index)) << "profile " << index + 1;
    }

    // An index out of range reloads but keeps the profile and the stored value.
    window->HandleMessage(MSG_MON_RELOAD_PROFILES, 1, 7);
    EXPECT_EQ(StoredProfileId(), 3u);
}

TEST_F(MonitorWindowTest, ProfileEventRecordsTheIndexAndWaitsForTheConfigurationProgram) {
    ConfigPeer peer(RuntimeDir());
    window->PostDeviceEvent(21 + 2);
    // The peer answers by sending MSG_MON_RELOAD_PROFILES back, handled inside the send.
    EXPECT_EQ(peer.lines(2), (QStringList{"7040 2 0", "nested 0"}));
    EXPECT_EQ(StoredProfileId(), 2u);
    EXPECT_EQ(dm->FProfileIndex, 2);
}

// A profile report followed by a report-rate report: the forward waits in the same queue,
// so the configuration program sees the profile switch (with its nested reload) first.
TEST_F(MonitorWindowTest, DeviceReportsReachTheConfigurationProgramInOrder) {
    ConfigPeer peer(RuntimeDir());
    const uint8_t profile[] = {1, 2, 0, 0, 0, 0, 0};
    const uint8_t reportRate[] = {6, 4, 0, 0, 0, 0, 0};
    const uint8_t ignoredLength[] = {2, 1, 0, 0, 0, 0, 0, 0};
    window->HandleInputReport(8, profile, sizeof profile);
    window->HandleInputReport(8, ignoredLength, sizeof ignoredLength);
    window->HandleInputReport(8, reportRate, sizeof reportRate);
    EXPECT_EQ(peer.lines(3), (QStringList{"7040 2 0", "nested 0", "7043 4 0"}));
}

TEST_F(MonitorWindowTest, TrayItemsReachTheConfigurationProgram) {
    ConfigPeer peer(RuntimeDir());
    emit window->Tray().configRequested();
    EXPECT_EQ(peer.lines(1), QStringList{"7045 0 0"});
    emit window->Tray().exitRequested();
    EXPECT_EQ(peer.lines(2), (QStringList{"7045 0 0", "7036 0 0"}));
}

TEST_F(MonitorWindowTest, ExitWithoutTheConfigurationProgramOnlyEndsTheMonitor) {
    emit window->Tray().exitRequested(); // nothing to post to; nothing fails
    EXPECT_FALSE(bus->isRunning(ConfigWindowClass));
}

TEST_F(MonitorWindowTest, LanguageReloadRetranslatesTheTray) {
    TuiLanguage& language = window->Language();
    const struct {
        const char* shortId;
        const char* configCaption;
    } cases[] = {{"CH", "设置"}, {"US", "CONFIG"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.shortId);
        const int index = language.GetLanguageIndexByShortID(test.shortId);
        ASSERT_GE(index, 0);
        { // the configuration program saves the choice first
            TDM configProgram(ConfigFile);
            configProgram.FAllProfileSettingInfo.CurrentLanguage = static_cast<uint8_t>(index);
            configProgram.SaveBackAllProfileSettingInfo();
        }
        window->HandleMessage(MSG_MON_RELOAD_LANGUAGE, index, 0);
        EXPECT_EQ(language.Lang(), test.shortId);
        EXPECT_EQ(MenuCaption(0), QString::fromUtf8(test.configCaption));
    }
}

} // namespace
} // namespace zrv
