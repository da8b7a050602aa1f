// The translation editor's operations on real language files.
#include "TuiLanguageDesignForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <unistd.h>

namespace zrv {
namespace {

class TranslationEditorTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zrv-editor-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "ui.local";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A file with the key texts A, B, C, a Simplified Chinese table missing C, and a
    // language that is no locale.
    void WriteSampleFile() {
        LanguageResource resource;
        for (auto key : {u"A", u"B", u"C"})
            resource.AddKeyText(key);
        resource.SetTranslation(u"0804", u"A", u"甲");
        resource.SetTranslation(u"0804", u"B", u"乙");
        resource.SetTranslation(u"CH", u"A", u"甲");
        ASSERT_TRUE(resource.SaveToFile(file_));
    }

    LanguageResource Saved() const {
        LanguageResource resource;
        EXPECT_TRUE(resource.LoadFromFile(file_));
        return resource;
    }

    static QString Cell(QTableWidget* grid, int row, int column) {
        QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    static void SetCell(QTableWidget* grid, int row, const QString& text) {
        grid->setItem(row, 1, new QTableWidgetItem(text));
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

TEST_F(TranslationEditorTest, OpeningShowsATabPerInstalledLocale) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    ASSERT_EQ(form.TabCount(), 1); // "CH" is no locale
    EXPECT_EQ(form.GridLanguage(0), QStringLiteral("0804"));
    QTableWidget* grid = form.Grid(0);
    EXPECT_EQ(grid->rowCount(), 3 + 100);
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("A"));
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("甲"));
    EXPECT_EQ(Cell(grid, 2, 0), QStringLiteral("C"));
    EXPECT_EQ(Cell(grid, 2, 1), QStringLiteral("C")); // no translation: the key text
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(TranslationEditorTest, WithoutAFileTheSampleLanguagesAreShown) {
    TuiLanguageDesignForm form(nullptr, file_);
    ASSERT_EQ(form.TabCount(), 2);
    EXPECT_EQ(form.GridLanguage(0), QStringLiteral("040A"));
    EXPECT_EQ(form.GridLanguage(1), QStringLiteral("040C"));
}

TEST_F(TranslationEditorTest, ALanguageSpeltInLowerCaseKeepsItsTranslations) {
    LanguageResource resource;
    resource.AddKeyText(u"A");
    resource.SetTranslation(u"040a", u"A", u"uno");
    ASSERT_TRUE(resource.SaveToFile(file_));
    TuiLanguageDesignForm form(nullptr, file_);
    ASSERT_EQ(form.TabCount(), 1);
    EXPECT_EQ(Cell(form.Grid(0), 0, 1), QStringLiteral("uno"));
    ASSERT_TRUE(form.sbtnsavelanguagetofileClick());
    LanguageResource saved = Saved();
    ASSERT_TRUE(saved.SelectLanguage(form.GridLanguage(0).toStdU16String()));
    EXPECT_EQ(saved.Translate(u"A"), u"uno");
}

TEST_F(TranslationEditorTest, AddingTheSameLocaleTwiceSelectsTheExistingTab) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    ASSERT_TRUE(form.SelectLocale(QStringLiteral("0404")));
    form.BtnAddLanguageClick();
    ASSERT_EQ(form.TabCount(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(Cell(form.Grid(1), 0, 0), QStringLiteral("A"));
    EXPECT_EQ(Cell(form.Grid(1), 0, 1), QString()); // a new language starts empty

    ASSERT_TRUE(form.SelectLocale(QStringLiteral("0804")));
    form.BtnAddLanguageClick();
    EXPECT_EQ(form.TabCount(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(TranslationEditorTest, ARowWithAnEmptyTranslationIsSavedEmpty) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    ASSERT_TRUE(form.SelectLocale(QStringLiteral("0404")));
    form.BtnAddLanguageClick();
    SetCell(form.Grid(1), 0, QStringLiteral("甲"));
    ASSERT_TRUE(form.sbtnsavelanguagetofileClick());

    LanguageResource saved = Saved();
    ASSERT_EQ(saved.LanguageCount(), 2u);
    EXPECT_EQ(saved.LanguageName(1), u"0404");
    const TranslationTable* table = saved.Table(u"0404");
    EXPECT_EQ(table->at(u"A"), u"甲");
    EXPECT_EQ(table->at(u"B"), u"");
    saved.SelectLanguage(u"0404");
    EXPECT_EQ(saved.Translate(u"B"), u"B");
    // The untranslated row of the existing language kept its key text.
    EXPECT_EQ(saved.Table(u"0804")->at(u"C"), u"C");
}

TEST_F(TranslationEditorTest, SavingWithNoTabsWritesTheKeyTextsAndNoLanguage) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    form.BtnDeletClick();
    EXPECT_EQ(form.TabCount(), 0);
    ASSERT_TRUE(form.sbtnsavelanguagetofileClick());
    LanguageResource saved = Saved();
    EXPECT_EQ(saved.KeyTexts(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(saved.LanguageCount(), 0u);
}

TEST_F(TranslationEditorTest, KeyTextsAreAddedAndDeletedInEveryGrid) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    ASSERT_TRUE(form.SelectLocale(QStringLiteral("0404")));
    form.BtnAddLanguageClick();
    SetCell(form.Grid(1), 2, QStringLiteral("丙"));

    auto* text = form.findChild<QLineEdit*>(QStringLiteral("TBConstText"));
    text->setText(QStringLiteral("D"));
    form.BTNADDConstTextClick();
    form.BTNADDConstTextClick(); // already a key text: nothing happens
    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_EQ(Cell(form.Grid(tab), 3, 0), QStringLiteral("D"));
        EXPECT_EQ(Cell(form.Grid(tab), 4, 0), QString());
    }
    EXPECT_EQ(Cell(form.Grid(1), 2, 1), QStringLiteral("丙")); // edits survive the refill

    // Delete "B" (row 1) while the second tab is selected.
    form.Grid(1)->setCurrentCell(1, 1);
    form.BTNDELCONSTTEXTClick();
    EXPECT_EQ(Cell(form.Grid(0), 1, 0), QStringLiteral("C"));
    EXPECT_EQ(Cell(form.Grid(0), 1, 1), QStringLiteral("C"));
    EXPECT_EQ(Cell(form.Grid(1), 1, 1), QStringLiteral("丙"));
    EXPECT_EQ(form.Language()->Resource().KeyTexts(),
              (std::vector<std::u16string>{u"A", u"C", u"D"}));
}

TEST_F(TranslationEditorTest, TheTextListPopupReplacesKeyTextsAndTable) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    form.SpeedButton2Click();
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("MemoTextList"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("A=甲\nB=乙\nC=C"));
    memo->setPlainText(QStringLiteral("B=乙乙\nX=叉\nY"));
    form.BtnSaveTextListClick();
    EXPECT_EQ(form.Language()->Resource().KeyTexts(),
              (std::vector<std::u16string>{u"B", u"X", u"Y"}));
    QTableWidget* grid = form.Grid(0);
    EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("X"));
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("叉"));
    EXPECT_EQ(Cell(grid, 2, 1), QString());
    EXPECT_EQ(Cell(grid, 3, 0), QString());
}

TEST_F(TranslationEditorTest, GridsGrowWhenTheKeyTextsOutgrowThem) {
    WriteSampleFile();
    TuiLanguageDesignForm form(nullptr, file_);
    auto* text = form.findChild<QLineEdit*>(QStringLiteral("TBConstText"));
    for (int i = 0; i < 101; ++i) {
        text->setText(QStringLiteral("K%1").arg(i));
        form.BTNADDConstTextClick();
    }
    EXPECT_EQ(form.Grid(0)->rowCount(), 103 + 30);
    EXPECT_EQ(Cell(form.Grid(0), 103, 0), QStringLiteral("K100"));
}

TEST_F(TranslationEditorTest, PagingMovesTheFirstVisibleTab) {
    TuiLanguageDesignForm form(nullptr, file_);
    for (const char* id :
         {"0804", "0404", "0411", "0412", "0407", "0413", "0410", "0416", "0419"}) {
        ASSERT_TRUE(form.SelectLocale(QString::fromLatin1(id)));
        form.BtnAddLanguageClick();
    }
    ASSERT_EQ(form.TabCount(), 11);
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    form.BtnPrevPageClick();
    EXPECT_EQ(form.FirstVisibleTab(), 0);
    form.BtnNextPageClick();
    form.BtnNextPageClick();
    EXPECT_EQ(form.FirstVisibleTab(), 2); // 9 tabs lie beyond the second
    form.BtnNextPageClick();
    EXPECT_EQ(form.FirstVisibleTab(), 2);
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    form.BtnPrevPageClick();
    EXPECT_EQ(form.FirstVisibleTab(), 1);
}

TEST_F(TranslationEditorTest, AComponentPassedInIsEditedAndTheWindowClosesAfterSaving) {
    WriteSampleFile();
    QWidget owner;
    TuiLanguage language(&owner, {}, false);
    ASSERT_TRUE(language.LoadLanguageFile(file_));
    auto* form = new TuiLanguageDesignForm(&language, folder_ / "out.local");
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    EXPECT_EQ(form->TabCount(), 1);
    ASSERT_TRUE(form->sbtnsavelanguagetofileClick());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(language.Resource().LanguageCount(), 1u); // "CH" had no tab
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out.local"));
    delete form;
}

} // namespace
} // namespace zrv
