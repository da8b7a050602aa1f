// The translation editor: the key texts of a language resource and, per language, a tab with
// a two-column grid (key text, translation); writes the result as "ui.local".
#pragma once

#include "i18n/qt/TuiLanguage.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zrv {

class TuiLanguageDesignForm : public QWidget {
    Q_OBJECT
public:
    // With `language` null the window creates its own component and loads `languageFile`
    // when it exists; saving writes `languageFile`. With a component passed in, the window
    // edits that component's resource and closes after saving.
    explicit TuiLanguageDesignForm(TuiLanguage* language = nullptr,
                                   std::filesystem::path languageFile = {},
                                   QWidget* parent = nullptr);

    // ---- the window's commands (also what its buttons do)
    void BtnAddLanguageClick();
    void BtnDeletClick();
    void BtnPrevPageClick();
    void BtnNextPageClick();
    void BTNADDConstTextClick();
    void BTNDELCONSTTEXTClick();
    void SpeedButton2Click();
    void BtnSaveTextListClick();
    bool sbtnsavelanguagetofileClick();

    // ---- state, for the program and for tests
    TuiLanguage* Language() const { return FLang; }
    const std::filesystem::path& LanguageFile() const { return languageFile_; }
    int TabCount() const;
    QTableWidget* Grid(int tab) const;
    QString GridLanguage(int tab) const;
    int FirstVisibleTab() const { return firstVisibleTab_; }
    // Selects the locale with that short ID in LangCombo; false when it is not listed.
    bool SelectLocale(const QString& shortId);

private:
    void BuildControls();
    void ConnectControls();
    void AddLanguageTab(const QString& shortId, bool fillTranslations);
    void FillGrid(QTableWidget* grid, const QString& shortId, bool fillTranslations);
    // Lays the key texts out again in every grid; each grid keeps its translation of each
    // key text. `replacement` gives new translations for the grid of tab `replacedTab`.
    void RefillGrids(int replacedTab = -1, const std::map<QString, QString>& replacement = {});
    std::map<QString, QString> GridTranslations(QTableWidget* grid) const;
    void EnsureRows(QTableWidget* grid);
    void LayOutTabs();
    int TabOfLanguage(const QString& shortId) const;
    void ShowStatus(const QString& text);

    QPointer<TuiLanguage> FLang;
    bool languagePassedIn_ = false;
    std::filesystem::path languageFile_;
    int firstVisibleTab_ = 0;

    QComboBox* LangCombo = nullptr;
    QPushButton* BtnAddLanguage = nullptr;
    QPushButton* BtnDelet = nullptr;
    QPushButton* BtnPrevPage = nullptr;
    QPushButton* BtnNextPage = nullptr;
    QTabWidget* TabControl1 = nullptr;
    QWidget* PopupTextList = nullptr;
    QPlainTextEdit* MemoTextList = nullptr;
    QPushButton* BtnSaveTextList = nullptr;
    QLineEdit* TBConstText = nullptr;
    QPushButton* BTNADDConstText = nullptr;
    QPushButton* BTNDELCONSTTEXT = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* sbtnsavelanguagetofile = nullptr;
    QLabel* StatusText = nullptr;
};

// The editor's own resource when no language file exists: its captions with the two sample
// languages "040a" and "040c".
LanguageResource DesignFormBuiltInResource();

} // namespace zrv
