// The language component: the control walk over registered windows and the switch.
#include "i18n/qt/TuiLanguage.h"
#include "i18n/Translate.h"
#include "i18n/qt/QtTranslate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace zrv {
namespace {

// Builds the resource in memory and returns it in its saved byte form, which is what the component
// takes. The order of the SetTranslation calls fixes the language indexes that
// LanguageIndexesAndNames expects: 0409 is 0, 0804 is 1 and 0404 is 2.
std::vector<uint8_t> SampleResource() {
    LanguageResource resource;
    struct Row {
        const char16_t* key;
        const char16_t* simplified;
        const char16_t* traditional;
    };
    const Row rows[] = {
        {u"CONFIG", u"配置", u"設定"},  {u"APPLY", u"应用", u"套用"},
        {u"EXIT", u"退出", u"結束"},    {u"LIGHT", u"灯光", u"燈光"},
        {u"SAVE", u"保存", u"儲存"},    {u"HELP", u"帮助", u"說明"},
        {u"BASIC", u"基本", u"基本"},   {u"ADVANCED", u"高级", u"進階"},
        {u"RESTORE", u"恢复", u"還原"}, {u"MACRO", u"宏", u"巨集"},
        {u"DELETE", u"删除", u"刪除"},  {u"GAMING MOUSE CONFIG", u"游戏鼠标设置", u"遊戲滑鼠設定"},
        {u"应用", u"TWICE", u"TWICE"}, // a translation that is itself a key text
    };
    for (const auto& row : rows) {
        resource.AddKeyText(row.key);
        // The key language maps each text to itself, so 0409 is a language of the resource like
        // the others.
        resource.SetTranslation(u"0409", row.key, row.key);
        resource.SetTranslation(u"0804", row.key, row.simplified);
        resource.SetTranslation(u"0404", row.key, row.traditional);
    }
    return resource.SaveToBytes();
}

// A small window with every kind of translated control.
struct SampleWindow {
    // Held by value and declared first. The controls below are raw pointers because Qt's
    // parent-child ownership deletes them together with this window.
    QWidget window;
    QLabel* label;
    QPushButton* button;
    QGroupBox* group;
    QLineEdit* edit;
    QComboBox* combo;
    QTabWidget* tabs;
    QLabel* pageLabel;
    QListWidget* list;
    QMenu* menu;
    QMenu* subMenu;
    QAction* windowAction;
    QProgressBar* gauge;

    SampleWindow() {
        window.setWindowTitle(QStringLiteral("GAMING MOUSE CONFIG"));
        auto* layout = new QVBoxLayout(&window);
        label = new QLabel(QStringLiteral("CONFIG"), &window);
        button = new QPushButton(QStringLiteral("APPLY"), &window);
        button->setToolTip(QStringLiteral("EXIT"));
        group = new QGroupBox(QStringLiteral("LIGHT"), &window);
        group->setObjectName(QStringLiteral("panel"));
        edit = new QLineEdit(group);
        edit->setText(QStringLiteral("CONFIG")); // typed by the user: never translated
        edit->setPlaceholderText(QStringLiteral("SAVE"));
        // The path handed to a custom class names the ancestors above its parent.
        auto* inner = new QFrame(group);
        inner->setObjectName(QStringLiteral("inner"));
        gauge = new QProgressBar(inner);
        combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("BASIC"), QStringLiteral("ADVANCED")});
        tabs = new QTabWidget(&window);
        // Created without a parent; addTab hands the page, and the label on it, to the tab widget.
        auto* page = new QWidget;
        pageLabel = new QLabel(QStringLiteral("HELP"), page);
        tabs->addTab(page, QStringLiteral("MACRO"));
        list = new QListWidget(&window);
        list->addItems({QStringLiteral("DELETE"), QStringLiteral("RESTORE")});
        menu = new QMenu(&window);
        menu->addAction(QStringLiteral("SAVE"));
        subMenu = menu->addMenu(QStringLiteral("HELP"));
        subMenu->addAction(QStringLiteral("EXIT"));
        windowAction = new QAction(QStringLiteral("RESTORE"), &window);
        // The casts give the braced list a single element type, without which the loop would not
        // compile. The menu and the action are left out because they take no place in the layout.
        for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(button),
                                static_cast<QWidget*>(group), static_cast<QWidget*>(combo),
                                static_cast<QWidget*>(tabs), static_cast<QWidget*>(list)})
            layout->addWidget(widget);
    }

    // Returns the shown texts in a fixed order that kKeyTexts and kSimplified repeat entry by
    // entry, so a new control needs an entry at the same position in all three. The menu entries
    // are read by index: "SAVE" has to be added before the submenu to stay at actions()[0].
    QStringList Texts() const {
        return {window.windowTitle(),    label->text(),
                button->text(),          button->toolTip(),
                group->title(),          edit->text(),
                edit->placeholderText(), combo->itemText(0),
                combo->itemText(1),      tabs->tabText(0),
                pageLabel->text(),       list->item(0)->text(),
                list->item(1)->text(),   menu->actions()[0]->text(),
                subMenu->title(),        subMenu->actions()[0]->text(),
                windowAction->text()};
    }
};

// Texts() before any switch or after a return to the key language. Texts used by several controls
// appear once per control, for example "EXIT" for the tool tip and for the submenu action.
const QStringList kKeyTexts = {"GAMING MOUSE CONFIG",
                               "CONFIG",
                               "APPLY",
                               "EXIT",
                               "LIGHT",
                               "CONFIG",
                               "SAVE",
                               "BASIC",
                               "ADVANCED",
                               "MACRO",
                               "HELP",
                               "DELETE",
                               "RESTORE",
                               "SAVE",
                               "HELP",
                               "EXIT",
                               "RESTORE"};
// Texts() under 0804. The sixth entry stays "CONFIG" because it is the content of the line edit,
// although the resource has a translation for that text.
const QStringList kSimplified = {"游戏鼠标设置", "配置", "应用", "退出", "灯光", "CONFIG",
                                 "保存",         "基本", "高级", "宏",   "帮助", "删除",
                                 "恢复",         "保存", "帮助", "退出", "恢复"};

// Gives each test a new window and a component working on it. Members are destroyed in reverse
// order, so language_ goes first, while the window it walks and the reports_ list its signal fills
// still exist. The window is built along with the fixture, before SetUp, so a QApplication must
// exist by then.
class TuiLanguageTest : public testing::Test {
protected:
    void SetUp() override {
        // The bytes have to be ready before the component is constructed from them.
        resource_ = SampleResource();
        language_ = std::make_unique<TuiLanguage>(&sample_.window, resource_, false);
    }
    // The active translation that translateQ reads is shared state outside the fixture. Clearing
    // it here, before language_ is destroyed, keeps it from reaching later tests in the same
    // process.
    void TearDown() override { SetActiveTranslation(nullptr); }

    // Every OnLanguageChanged as (component, short ID, long name).
    struct Report {
        QObject* component;
        QString shortId;
        QString longName;
    };
    // Records only the switches made after this call, so a test can set up a starting language
    // first without it counting as a report.
    void ListenToReports() {
        QObject::connect(language_.get(), &TuiLanguage::OnLanguageChanged, language_.get(),
                         [this](QObject* component, const QString& id, const QString& name) {
                             reports_.push_back({component, id, name});
                         });
    }
    std::vector<Report> reports_;

    SampleWindow sample_;
    std::vector<uint8_t> resource_;
    std::unique_ptr<TuiLanguage> language_;
};

TEST_F(TuiLanguageTest, SwitchingToChineseAndBackRestoresTheKeyTexts) {
    EXPECT_EQ(sample_.Texts(), kKeyTexts);
    language_->SetLang(QStringLiteral("0804"));
    EXPECT_EQ(sample_.Texts(), kSimplified);
    EXPECT_EQ(translateQ("APPLY"), QStringLiteral("应用"));

    // Goes from one Chinese language straight to the other. The label shows "配置" at this point,
    // which is no key text, so the lookup has to start from the remembered "CONFIG" to arrive at
    // "設定".
    language_->SetLang(QStringLiteral("0404"));
    EXPECT_EQ(sample_.label->text(), QStringLiteral("設定"));
    EXPECT_EQ(sample_.subMenu->actions()[0]->text(), QStringLiteral("結束"));

    language_->SetLang(QStringLiteral("0409"));
    EXPECT_EQ(sample_.Texts(), kKeyTexts);
    // Switches away first so that "en" has translated texts to undo; the abbreviation has to lead
    // back to the key texts just as 0409 does.
    language_->SetLang(QStringLiteral("0804"));
    language_->SetLang(QStringLiteral("en"));
    EXPECT_EQ(sample_.Texts(), kKeyTexts);
}

// The second switch to the same language is the critical one: looking up the shown "应用" instead of
// the remembered "APPLY" would find its row and put "TWICE" on the button.
TEST_F(TuiLanguageTest, ATextIsNeverTranslatedTwice) {
    language_->SetLang(QStringLiteral("0804"));
    language_->SetLang(QStringLiteral("0804"));
    // "应用" is itself a key text; the button still shows the translation of "APPLY".
    EXPECT_EQ(sample_.button->text(), QStringLiteral("应用"));
}

TEST_F(TuiLanguageTest, ATextSetByTheProgramBecomesTheNewKeyText) {
    language_->SetLang(QStringLiteral("0804"));
    // The label showed "配置" for "CONFIG" until now. The new text differs from that translation, so
    // the next switch has to take "EXIT" as the key, and the return to 0409 must give "EXIT" and
    // not "CONFIG".
    sample_.label->setText(QStringLiteral("EXIT"));
    language_->SetLang(QStringLiteral("0404"));
    EXPECT_EQ(sample_.label->text(), QStringLiteral("結束"));
    language_->SetLang(QStringLiteral("0409"));
    EXPECT_EQ(sample_.label->text(), QStringLiteral("EXIT"));
}

// The resource has no 0411 table, so the texts and translateQ stay with 0804. Lang() and the
// report still carry the requested ID, and the long name is found although the resource lacks the
// language.
TEST_F(TuiLanguageTest, ALanguageNotInTheListKeepsThePreviousTextsAndStillReports) {
    language_->SetLang(QStringLiteral("0804"));
    ListenToReports();
    language_->SetLang(QStringLiteral("0411"));
    EXPECT_EQ(sample_.Texts(), kSimplified);
    EXPECT_EQ(translateQ("APPLY"), QStringLiteral("应用"));
    EXPECT_EQ(language_->Lang(), QStringLiteral("0411"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].component, language_.get());
    EXPECT_EQ(reports_[0].shortId, QStringLiteral("0411"));
    EXPECT_EQ(reports_[0].longName, QStringLiteral("日本語"));
}

TEST_F(TuiLanguageTest, TheEventReportsEverySwitchWithTheNativeName) {
    ListenToReports();
    language_->SetLang(QStringLiteral("0804"));
    language_->SetLang(QStringLiteral("0409"));
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].shortId, QStringLiteral("0804"));
    EXPECT_EQ(reports_[0].longName, QStringLiteral("简体中文"));
    EXPECT_EQ(reports_[1].shortId, QStringLiteral("0409"));
    EXPECT_EQ(reports_[1].longName, QStringLiteral("American English"));
}

// The table is added after the component was constructed, so the controls have to be found at the
// time of the switch. The cell holds "CONFIG", which has a translation, so its unchanged text
// shows that cells are skipped and not merely unknown.
TEST_F(TuiLanguageTest, TableHeadersAreTranslatedAndCellsAreLeftAlone) {
    auto* table = new QTableWidget(1, 1, &sample_.window);
    table->setHorizontalHeaderLabels({QStringLiteral("SAVE")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CONFIG")));
    language_->SetLang(QStringLiteral("0804"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("保存"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("CONFIG"));
    language_->SetLang(QStringLiteral("0409"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("SAVE"));
}

TEST_F(TuiLanguageTest, CustomClassesAreHandedToTheHandler) {
    QList<QObject*> handed;
    QStringList paths;
    language_->SetCustomClassList({QStringLiteral("QProgressBar")});
    language_->SetOnCustomTranslate(
        [&](QObject* component, QStringList&, QList<QObject*>&, const QString& path, bool apply) {
            // Collected through references to locals and checked right after SetLang, so the
            // handler has to run within that call.
            handed.push_back(component);
            paths.push_back(path);
            EXPECT_TRUE(apply);
        });
    language_->SetLang(QStringLiteral("0804"));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], sample_.gauge);
    // The unnamed window appears under its class name and the group box under its object name. The
    // frame "inner" is the direct parent of the gauge and is therefore left out.
    EXPECT_EQ(paths[0], QStringLiteral("QWidget.panel"));
}

// Collecting while Chinese is shown has to give the key texts: "配置" is on the label at that moment
// but must not be in the list, and the window has to look the same afterwards.
TEST_F(TuiLanguageTest, CollectingChangesNothing) {
    language_->SetLang(QStringLiteral("0804"));
    QStringList collected = language_->CollectTexts();
    EXPECT_TRUE(collected.contains(QStringLiteral("GAMING MOUSE CONFIG")));
    EXPECT_TRUE(collected.contains(QStringLiteral("RESTORE")));
    EXPECT_FALSE(collected.contains(QStringLiteral("配置")));
    EXPECT_EQ(sample_.Texts(), kSimplified);
}

// Indexes follow the language order of the resource. An unknown ID gives -1, and an index below 0
// or past the last one, here 3 of three languages, gives an empty string. Long names do not depend
// on an instance, and the numeric form 0x0404 is the ID "0404" read as hexadecimal.
TEST_F(TuiLanguageTest, LanguageIndexesAndNames) {
    EXPECT_EQ(language_->GetLanguageIndexByShortID("0409"), 0);
    EXPECT_EQ(language_->GetLanguageIndexByShortID("0404"), 2);
    EXPECT_EQ(language_->GetLanguageIndexByShortID("0411"), -1);
    EXPECT_EQ(language_->GetLanguageShortIDByIndex(1), QStringLiteral("0804"));
    EXPECT_EQ(language_->GetLanguageShortIDByIndex(-1), QString());
    EXPECT_EQ(language_->GetLanguageShortIDByIndex(3), QString());
    EXPECT_EQ(TuiLanguage::GetLanguageLongNameByShortID("0804"), QStringLiteral("简体中文"));
    EXPECT_EQ(TuiLanguage::GetLanguageLongNameByLangID(0x0404), QStringLiteral("繁體中文"));
    EXPECT_EQ(TuiLanguage::GetLanguageLongNameByShortID("FFFF"), QString());
}

TEST_F(TuiLanguageTest, OSDefaultAndAutoSelectFollowTheProcessLocale) {
    const char* saved = std::getenv("LC_ALL");
    // Copied at once because setenv may invalidate the pointer that getenv returned. Whether saved
    // is null still tells at the end if the variable has to be restored or removed, since unset
    // and empty are different states.
    std::string previous = saved ? saved : "";
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(TuiLanguage::GetOSDefaultLang(), QStringLiteral("0804"));

    // The two-letter abbreviation "en" selects the key texts.
    language_->SetLang(QStringLiteral("0804"));
    setenv("LC_ALL", "en_US.UTF-8", 1);
    // Turning automatic selection on switches at once, without a call to SetLang.
    language_->SetAutoSelect(true);
    EXPECT_EQ(language_->Lang(), QStringLiteral("en"));
    EXPECT_EQ(sample_.Texts(), kKeyTexts);
    if (saved)
        setenv("LC_ALL", previous.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(TuiLanguageTest, InstancesOwnedByWindowsAreCounted) {
    // The fixture's own component already belongs to a window, so the test compares with the
    // starting count instead of fixed numbers. Leaving the block destroys both local components,
    // which brings the count back.
    int before = TuiLanguage::uiParentFormCount();
    {
        QWidget other;
        TuiLanguage owned(&other, {}, false);
        EXPECT_EQ(TuiLanguage::uiParentFormCount(), before + 1);
        TuiLanguage unowned(nullptr, {}, false);
        EXPECT_EQ(TuiLanguage::uiParentFormCount(), before + 1);
    }
    EXPECT_EQ(TuiLanguage::uiParentFormCount(), before);
}

TEST_F(TuiLanguageTest, ADamagedLanguageFileKeepsTheBuiltInResource) {
    std::vector<uint8_t> damaged = resource_;
    // Half of the bytes cannot be a complete resource. The load has to fail without touching the
    // tables in use, so 0404 keeps index 2 and still translates.
    damaged.resize(damaged.size() / 2);
    EXPECT_FALSE(language_->LoadLanguageBytes(damaged));
    EXPECT_EQ(language_->GetLanguageIndexByShortID("0404"), 2);
    language_->SetLang(QStringLiteral("0404"));
    EXPECT_EQ(sample_.label->text(), QStringLiteral("設定"));
}

} // namespace
} // namespace zrv
