// The macro manager on the offscreen platform, keys from its own window: recording with the
// live preview, the limits, the edit tools, opening on a macro, closing with and without
// saving; OK writes the database file that zrvctl then reads.
#include "DialogTestSupport.h"

#include "../config_widgets/QtTestApp.h"

#include "config_app/dialogs/MacroManager.h"
#include "config_app/dialogs/MacroManagerWindow.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinCheck.h"
#include "i18n/LanguageResource.h"
#include "i18n/Translate.h"
#include "macros/TuiMacroSetClass.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace zrv {
namespace {

using zrvtest::ClickButton;
using zrvtest::WhenShown;
namespace fs = std::filesystem;

// One key event to send. The recorder takes its delays from the differences between these times,
// not from the clock, so the tests need no sleeping: 1000 and 1030 give a row of 30 ms.
struct Typed {
    int qtKey;
    quint32 scanCode;
    bool press;
    ulong time;
};

// Gives each test a folder, a database and a macro set of its own, so edits and saves do not reach
// the next test.
class MacroManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Both are removed before the application is created, because the platform is settled at
        // that point.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        zrvtest::EnsureApplication();
        InitImageDataBase(QStringLiteral(ZRV_BIN_DIR));
        folder_ = fs::temp_directory_path() / ("zrv-macro-manager-" + std::to_string(getpid()));
        // Clears what an aborted run with the same process id may have left, since an old database
        // would change the macros the tests expect.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        database_ = (folder_ / "MacroSet.MSDB").string();
        macros_.OpenDefaultMacroSet(database_); // Macro1 and Macro2
    }
    void TearDown() override {
        // The active translation is global; without this reset the Chinese texts of the rendering
        // test would carry over into later tests.
        SetActiveTranslation(nullptr);
        fs::remove_all(folder_);
    }

    static void Type(TFrmMacro& window, const std::vector<Typed>& keys) {
        // The events are delivered synchronously, so the rows can be read as soon as this returns,
        // without running the event loop.
        for (const Typed& k : keys)
            zrvtest::SendNativeKey(&window, k.qtKey, k.scanCode, k.press, Qt::NoModifier, {},
                                   k.time);
    }
    // A down and an up of A, 30 ms apart, then B 50 ms later.
    static std::vector<Typed> TypeAB() {
        // The gaps are 30, 50 and 0 ms. The zero gap between B down and B up produces no delay
        // row, hence six actions and not seven.
        return {{Qt::Key_A, zrvtest::scan::A, true, 1000},
                {Qt::Key_A, zrvtest::scan::A, false, 1030},
                {Qt::Key_B, zrvtest::scan::B, true, 1080},
                {Qt::Key_B, zrvtest::scan::B, false, 1080}};
    }

    fs::path folder_;
    std::string database_;
    TuiMacroSetClass macros_;
};

TEST_F(MacroManager, RecordingShowsLiveRowsThenTheStoredActions) {
    // The live rows are compared while recording runs, the stored rows after StopRecording. In the
    // last case the 25 from the number box replaces both measured gaps, 30 and 50.
    const struct {
        const char* name;
        bool autoDelay;
        bool customDelay;
        QStringList live;
        QStringList stored;
    } cases[] = {
        {"delays on",
         true,
         false,
         {"D A", "30 ms", "U A", "50 ms", "D B", "U B"},
         {"D A", "30 ms", "U A", "50 ms", "D B", "U B"}},
        {"delays off", false, false, {"D A", "U A", "D B", "U B"}, {"D A", "U A", "D B", "U B"}},
        // The same-time release of B gets no delay of its own from the recorder; the
        // default delay is shown live for it, but only recorded delays are stored.
        {"default delay 25",
         true,
         true,
         {"D A", "25 ms", "U A", "25 ms", "D B", "25 ms", "U B"},
         {"D A", "25 ms", "U A", "25 ms", "D B", "U B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new window on the same macro set, so the exact rows below also require
        // that a recording replaces the actions the macro held before.
        TFrmMacro window(macros_);
        window.show();
        window.BtnAutoDelay->setChecked(c.autoDelay);
        window.BtnCustomDelay->setChecked(c.customDelay);
        window.NumBoxDelay->setValue(25);
        window.StartRecording(false);
        ASSERT_TRUE(window.Recording());
        EXPECT_FALSE(window.BSBTNNEWMACRO->isEnabled());
        EXPECT_TRUE(window.BtnMacroStop->isEnabled());
        Type(window, TypeAB());
        EXPECT_EQ(window.ActionRowTexts(), c.live);
        window.StopRecording();
        EXPECT_FALSE(window.Recording());
        EXPECT_EQ(window.ActionRowTexts(), c.stored);
        EXPECT_TRUE(window.BSBTNNEWMACRO->isEnabled());
        EXPECT_FALSE(window.BtnMacroStop->isEnabled());
        // The total counts delay rows as well as key rows: 6 with delays on, 4 with delays off.
        EXPECT_EQ(window.lableTotalActions->text().toInt(), c.stored.size());
    }
}

TEST_F(MacroManager, FortyKeystrokesStopAtFiftyNineWithReachedMax) {
    TFrmMacro window(macros_);
    window.show();
    // Without the limit the recording would have 159 actions: 40 times down, delay, up, delay,
    // less the last delay. Rows repeat every four, so row 57 is a down, 58 a delay and 59 its
    // release. No key is left held at the cut, and the count stays 59 after StopRecording.
    window.BtnAutoDelay->setChecked(true); // the 59th action is then a release
    window.StartRecording(false);
    std::vector<Typed> keys;
    ulong time = 1000;
    for (int i = 0; i < 40; ++i) {
        keys.push_back({Qt::Key_A, zrvtest::scan::A, true, time += 20});
        keys.push_back({Qt::Key_A, zrvtest::scan::A, false, time += 20});
    }
    Type(window, keys);
    EXPECT_EQ(window.ListBoxMacroKey->topLevelItemCount(), 59);
    // The notice that the macro is full must be showing before recording is stopped.
    EXPECT_FALSE(window.LayoutActionsFull->isHidden());
    window.StopRecording();
    EXPECT_EQ(window.ListBoxMacroKey->topLevelItemCount(), 59);
    EXPECT_EQ(window.lableTotalActions->text(), QStringLiteral("59"));
}

TEST_F(MacroManager, MouseClickFitsOnlyWithinFiftyNineActions) {
    const struct {
        bool autoDelay;
        int added; // actions the click adds
    } cases[] = {{true, 0}, {false, 2}};
    for (const auto& c : cases) {
        TFrmMacro window(macros_);
        // Off while recording, so that the 29 keystrokes give exactly 58 actions with no delays
        // between them.
        window.BtnAutoDelay->setChecked(false);
        window.StartRecording(false);
        std::vector<Typed> keys;
        ulong time = 1000;
        for (int i = 0; i < 29; ++i) { // 58 key actions, then one more down: 57 after repair
            keys.push_back({Qt::Key_A, zrvtest::scan::A, true, time += 20});
            keys.push_back({Qt::Key_A, zrvtest::scan::A, false, time += 20});
        }
        Type(window, keys);
        window.StopRecording();
        // Removes one of the 58 actions, which leaves room for exactly two more below the limit of
        // 59.
        window.RunEditTool(TFrmMacro::TEditTool::Delete); // 57
        ASSERT_EQ(window.ListBoxMacroKey->topLevelItemCount(), 57);
        window.BtnAutoDelay->setChecked(c.autoDelay);
        // With automatic delay a click needs three actions, down, delay and up; 57 + 3 is 60, so
        // it is refused as a whole and no part of it is added. Without the delay it needs two and
        // ends exactly at 59.
        window.InsertMouseAction(1);
        EXPECT_EQ(window.ListBoxMacroKey->topLevelItemCount(), 57 + c.added) << c.autoDelay;
    }
}

TEST_F(MacroManager, MouseClickGoesAfterTheSelectionInOrder) {
    TFrmMacro window(macros_);
    window.BtnAutoDelay->setChecked(true);
    // Argument 2 is the right button and 1 the left. With automatic delay on, the click brings a
    // 10 ms delay between its down and its up.
    window.InsertMouseAction(2); // into the empty macro
    EXPECT_EQ(window.ActionRowTexts(),
              (QStringList{"D Mouse Right Click", "10 ms", "U Mouse Right Click"}));
    // With row 0 selected, the next click lands directly behind it and splits the right click: its
    // 10 ms and its release move down to rows 3 and 4.
    window.ListBoxMacroKey->setCurrentItem(window.ListBoxMacroKey->topLevelItem(0));
    window.BtnAutoDelay->setChecked(false);
    window.InsertMouseAction(1);
    EXPECT_EQ(window.ActionRowTexts(),
              (QStringList{"D Mouse Right Click", "D Mouse Left Click", "U Mouse Left Click",
                           "10 ms", "U Mouse Right Click"}));
}

TEST_F(MacroManager, OpensOnTheSecondMacroAndOkReturnsItsName) {
    std::u16string name = u"Macro2";
    QString shownName;
    int selected = -1;
    // The window exists only while ShowMacroManager runs, so the callback copies what it sees into
    // locals that are checked afterwards. The cast relies on the object name FrmMacro belonging to
    // TFrmMacro.
    WhenShown(QStringLiteral("FrmMacro"), [&](QDialog& dialog) {
        auto& window = static_cast<TFrmMacro&>(dialog);
        selected = window.ListBoxMacroList->currentRow();
        shownName = window.TextBoxSelectedMacroName->text();
        ClickButton(dialog, "BTNOK");
    });
    EXPECT_EQ(ShowMacroManager(macros_, name), 1);
    // Rows count from 0, so Macro2 is row 1.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(shownName, QStringLiteral("Macro2"));
    EXPECT_EQ(name, u"Macro2");
}

TEST_F(MacroManager, CancelAskedThenOkClosesWithoutSavingButKeepsTheEdits) {
    std::u16string name = u"Macro1";
    WhenShown(QStringLiteral("FrmMacro"), [&](QDialog& dialog) {
        auto& window = static_cast<TFrmMacro&>(dialog);
        // Without a delay the click adds two actions, the count looked for in the set at the end.
        window.BtnAutoDelay->setChecked(false);
        window.InsertMouseAction(1);
        // The question first answers CANCEL (the window stays), then OK.
        WhenShown(QStringLiteral("FrmDialog"), [&](QDialog& question) {
            ClickButton(question, "BTNCANCEL");
            EXPECT_TRUE(window.isVisible());
            // Armed before the click that opens the second question, because that click blocks
            // until the question is answered. All this still runs inside the callback of the first
            // question, so the second one opens and closes before the first click on the window's
            // cancel button returns.
            WhenShown(QStringLiteral("FrmDialog"),
                      [](QDialog& again) { ClickButton(again, "BTNOK"); });
            window.BTNCANCEL->click();
        });
        window.BTNCANCEL->click();
    });
    // Taken before anything is edited: WhenShown has merely started a timer, and its callback
    // first runs inside ShowMacroManager below.
    const auto before = fs::file_size(database_);
    const auto written = fs::last_write_time(database_);
    // Result 2 tells the caller the window was cancelled; the test of OK expects 1.
    EXPECT_EQ(ShowMacroManager(macros_, name), 2);
    EXPECT_EQ(name, u"Macro1"); // the caller assigns nothing
    EXPECT_EQ(fs::last_write_time(database_), written);
    EXPECT_EQ(fs::file_size(database_), before);
    // The set holds the edit: a later save writes it.
    const auto& set = macros_.CurrentMacroKeyInfoList();
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set[0].MacroListCount, 2);
}

TEST_F(MacroManager, DeletingTheOnlyMacroThenNew) {
    // Leaves Macro1 as the only macro before the window reads the list.
    macros_.DeleteMacro(u"Macro2");
    macros_.SaveBackCurrentMacroClassDataToCurrentMacroList();
    TFrmMacro window(macros_);
    window.show();
    ASSERT_EQ(window.ListBoxMacroList->count(), 1);
    // The deletion asks first and blocks until answered, so the answer has to be waiting before
    // the call.
    WhenShown(QStringLiteral("FrmDialog"),
              [](QDialog& question) { ClickButton(question, "BTNOK"); });
    window.DeleteCurrentMacro();
    EXPECT_EQ(window.ListBoxMacroList->count(), 0);
    EXPECT_FALSE(window.ListBoxMacroList->isEnabled());
    EXPECT_EQ(window.ListBoxMacroKey->topLevelItemCount(), 0);
    EXPECT_FALSE(window.BSBTNDELETEMACRO->isEnabled());
    // Recording without a macro does nothing.
    window.StartRecording(false);
    EXPECT_FALSE(window.Recording());
    // The start button must not stay pressed when no recording began.
    EXPECT_FALSE(window.BtnMacroStart->isChecked());

    // NewMacro asks for the name in a modal dialog, so this too is set up ahead of the call.
    WhenShown(QStringLiteral("FrmCreat"), [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("TextboxMacroName"))->setText("Fresh");
        ClickButton(dialog, "BTNOK");
    });
    window.NewMacro();
    EXPECT_EQ(window.ListBoxMacroList->count(), 1);
    // The list was disabled when it became empty; the first new macro has to enable it again and
    // become the selected one.
    EXPECT_TRUE(window.ListBoxMacroList->isEnabled());
    EXPECT_EQ(window.TextBoxSelectedMacroName->text(), QStringLiteral("Fresh"));
}

TEST_F(MacroManager, LoopTogglesExcludeEachOther) {
    TFrmMacro window(macros_);
    window.show();
    EXPECT_TRUE(window.BtnMacroLoop->isChecked()); // a new macro runs a count
    // Turning this toggle on must release the other one and disable the count box, since a count
    // has no use in that mode.
    window.BTNLOOPRUN->click();
    EXPECT_TRUE(window.BTNLOOPRUN->isChecked());
    EXPECT_FALSE(window.BtnMacroLoop->isChecked());
    EXPECT_FALSE(window.BoxMacroLoop->isEnabled());
    // The set changes at once, without OK. Index 0 is the macro the window opened on.
    EXPECT_EQ(macros_.CurrentMacroKeyInfoList()[0].nLoopRunWhenPressed, 1);
    window.BtnMacroLoop->click();
    EXPECT_FALSE(window.BTNLOOPRUN->isChecked());
    EXPECT_TRUE(window.BoxMacroLoop->isEnabled());
    // The count can be entered again once its own toggle is back on, and it too reaches the set
    // directly.
    window.BoxMacroLoop->setValue(5);
    EXPECT_EQ(macros_.CurrentMacroKeyInfoList()[0].nLoopRunWhenPressed, 0);
    EXPECT_EQ(macros_.CurrentMacroKeyInfoList()[0].nLoopCount, 5);
}

TEST_F(MacroManager, DelayEditorChangesTheStoredDelay) {
    TFrmMacro window(macros_);
    window.show();
    window.BtnAutoDelay->setChecked(true);
    window.StartRecording(false);
    Type(window, TypeAB());
    window.StopRecording();
    // The rows are D A, 30 ms, U A, 50 ms, D B, U B, so row 0 is a key and row 1 the first delay.
    // For a key row no editor may be created, which the lookup by name confirms.
    window.EditDelay(0); // a key row: nothing
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("TextEditDelay")), nullptr);
    window.EditDelay(1);
    auto* editor = window.findChild<QSpinBox*>(QStringLiteral("TextEditDelay"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->value(), 30);
    EXPECT_EQ(editor->maximum(), 65535);
    editor->setValue(400);
    // Setting the value from code does not emit this signal, so the test emits it in place of the
    // user pressing Enter or leaving the box.
    emit editor->editingFinished();
    EXPECT_EQ(window.ActionRowTexts()[1], QStringLiteral("400 ms"));
    // The total follows the edit: 400 from the changed row plus the untouched 50.
    EXPECT_EQ(window.LabelAllDelayTime->text(), QStringLiteral("450"));
    // Entry 1 of the stored list matches row 1 of the window, because delays are stored as actions
    // of their own.
    EXPECT_EQ(macros_.CurrentMacroKeyInfoList()[0].MacroList[1].delayMs(), 400);
}

// OK writes the database file; zrvctl, a program of its own, reads the recording back.
TEST_F(MacroManager, OkWritesTheDatabaseThatZrvctlShows) {
    std::u16string name = u"Macro1";
    WhenShown(QStringLiteral("FrmMacro"), [&](QDialog& dialog) {
        auto& window = static_cast<TFrmMacro&>(dialog);
        window.BtnAutoDelay->setChecked(true);
        window.StartRecording(false);
        // The timestamps fix the delays at 30 and 50 ms, the two values looked for in the output.
        Type(window, TypeAB());
        window.StopRecording();
        ClickButton(dialog, "BTNOK");
    });
    // Returns after OK has written the file, so the program started below reads the finished
    // recording.
    EXPECT_EQ(ShowMacroManager(macros_, name), 1);
    const std::string command = std::string(ZRVCTL) + " macro show Macro1 --db " + database_;
    // The smart pointer calls pclose even when an assertion leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    // Collects the output until the program closes its end; a line longer than the buffer arrives
    // in pieces and is joined again.
    while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
        output += buffer.data();
    EXPECT_NE(output.find("delay      30 ms"), std::string::npos) << output;
    EXPECT_NE(output.find("delay      50 ms"), std::string::npos) << output;
    // Checks the order: the first down must come before the first delay. A missing "down" fails as
    // well, because find then returns the largest possible position.
    EXPECT_LT(output.find("down"), output.find("delay      30 ms")) << output;
    EXPECT_NE(output.find(" A"), std::string::npos) << output;
    EXPECT_NE(output.find(" B"), std::string::npos) << output;
}

// The window with a recorded macro, in English and Chinese.
TEST_F(MacroManager, RendersWithARecordedMacro) {
    LanguageResource languages;
    ASSERT_TRUE(languages.LoadFromFile(ZRV_BIN_DIR "/ui.local"));
    // English has to come first: it uses the texts as they are, and the translation selected for
    // 0804 stays active from then on.
    for (const char* language : {"0409", "0804"}) {
        if (std::string(language) == "0804") {
            ASSERT_TRUE(languages.SelectLanguage(u"0804"));
            SetActiveTranslation(languages);
        }
        TFrmMacro window(macros_);
        window.show();
        window.BtnAutoDelay->setChecked(true);
        window.StartRecording(false);
        Type(window, TypeAB());
        window.StopRecording();
        // Adds mouse rows, so the picture shows both kinds of input next to the delays.
        window.InsertMouseAction(1);
        // The language code in the name keeps the second picture from replacing the first. No
        // pixels are compared in this test.
        zrvtest::SaveScreenshot(window.grab().toImage(),
                                QStringLiteral("macro-manager-%1.png").arg(language));
    }
}

} // namespace
} // namespace zrv
