/*
 * Edits the translations of a list of key texts in a window with one grid per language, keys in
 * the read-only first column and translations in the second. The key list lives in the language
 * resource, and row n of a grid shows key n, so handlers that change the keys also update the
 * grids. Text typed into a cell stays in its grid until the save handler reads the grids back into
 * the resource and writes the file. The constructor builds the controls first, then takes or loads
 * a resource and opens tabs for its installed languages.
 */
#include "TuiLanguageDesignForm.h"

#include "common/ProgramFolder.h"
#include "i18n/qt/LanguageNames.h"
#include "i18n/qt/QtTranslate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zrv {
namespace {

constexpr int kSpareRows = 100; // rows beyond the key texts of a new grid
constexpr int kGrowRows = 30;   // rows added whenever the key texts outgrow a grid
constexpr int kTabsPerPage = 9; // Next Page needs this many tabs beyond the first shown
constexpr int kKeyColumnWidth = 380;
constexpr int kTranslationColumnWidth = 440;

// Copies nothing: the view points into the QString's own buffer and is valid only while that
// buffer lives. A view of a temporary may be passed to a call, but whatever keeps the text has to
// copy it.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A cell that was never filled has no item and reads as empty text. The loops over a grid rely on
// this to find the end of the keys among the spare rows.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The grid takes ownership of the new item and deletes the one it replaces. Keys are read-only
// because a row stands for the key at the same index in the resource, and an edit in the cell
// would not reach that list.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column == 0)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

// The short ID of an installed locale, spelt as the locale list spells it ("040a" -> "040A");
// empty when the name is no installed locale.
QString InstalledShortId(const QString& name) {
    // Returning the list's own spelling gives each language a single form of its ID, which
    // TabOfLanguage needs because it compares exactly.
    for (const auto& locale : InstalledLocales())
        if (locale.shortId.compare(name, Qt::CaseInsensitive) == 0)
            return locale.shortId;
    return {};
}

// The table of a language, also when the resource spells the identifier's hex digits in
// another case than the locale list ("040a" for "040A").
const TranslationTable* TableOfLanguage(const LanguageResource& resource, const QString& shortId) {
    if (const TranslationTable* table = resource.Table(View(shortId)))
        return table;
    // The exact lookup failed, so look for a name that differs only in case and ask again with the
    // resource's own spelling. A null result means that the language has no table.
    for (size_t i = 0; i < resource.LanguageCount(); ++i) {
        QString name = FromU16(resource.LanguageName(static_cast<int>(i)));
        if (name.compare(shortId, Qt::CaseInsensitive) == 0)
            return resource.Table(View(name));
    }
    return nullptr;
}

// "key=translation" -> {key, translation}; a line without '=' is a key without translation.
std::pair<QString, QString> SplitLine(const QString& line) {
    // Only the first '=' separates, so "a=b=c" gives the key "a" and the translation "b=c". A key
    // can therefore not contain '=' itself.
    qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {line, QString()};
    return {line.left(equals), line.mid(equals + 1)};
}

} // namespace

// Works on the language passed in, or creates one from the built-in captions when it is null. An
// empty path selects ui.local in the program folder.
TuiLanguageDesignForm::TuiLanguageDesignForm(TuiLanguage* language,
                                             std::filesystem::path languageFile, QWidget* parent)
    : QWidget(parent), FLang(language), languagePassedIn_(language != nullptr),
      languageFile_(languageFile.empty() ? ProgramFolder() / "ui.local" : std::move(languageFile)) {
    setObjectName(QStringLiteral("uiLanguageDesignForm"));
    resize(930, 508);
    // The controls must exist before anything below runs: ShowStatus writes to the status label
    // and AddLanguageTab needs the tab control.
    BuildControls();
    ConnectControls();
    if (!FLang) {
        LanguageResource builtIn = DesignFormBuiltInResource();
        std::vector<uint8_t> bytes = builtIn.SaveToBytes();
        FLang = new TuiLanguage(this, bytes, false);
        // The error_code overload keeps the existence check from throwing. A missing file is
        // normal and leaves the built-in captions in place; the message appears only for a file
        // that exists but does not load.
        std::error_code ignored;
        if (std::filesystem::exists(languageFile_, ignored) &&
            !FLang->LoadLanguageFile(languageFile_))
            ShowStatus(translateQ("THE LANGUAGE FILE IS DAMAGED AND WAS NOT LOADED."));
    }
    const LanguageResource& resource = FLang->Resource();
    for (size_t i = 0; i < resource.LanguageCount(); ++i) {
        // Languages that are not installed locales get no tab. Names that differ only in case,
        // such as "040a" and "040A", both become "040A" here, so the second one finds the tab of
        // the first and is skipped.
        QString shortId = InstalledShortId(FromU16(resource.LanguageName(static_cast<int>(i))));
        if (!shortId.isEmpty() && TabOfLanguage(shortId) < 0)
            AddLanguageTab(shortId, true);
    }
    LayOutTabs();
}

void TuiLanguageDesignForm::BuildControls() {
    setWindowTitle(QStringLiteral("Language Design Tool 1.2"));
    auto* layout = new QVBoxLayout(this);

    auto* toolBar = new QHBoxLayout;
    toolBar->addWidget(new QLabel(QStringLiteral("Langs List："), this));
    LangCombo = new QComboBox(this);
    LangCombo->setObjectName(QStringLiteral("LangCombo"));
    LangCombo->setMaxVisibleItems(20);
    // The short ID travels as item data behind the visible name; SelectLocale and
    // BtnAddLanguageClick work with that data and not with the caption.
    for (const auto& locale : InstalledLocales())
        LangCombo->addItem(locale.localizedName, locale.shortId);
    toolBar->addWidget(LangCombo, 1);
    auto addButton = [this](QBoxLayout* box, const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        box->addWidget(button);
        return button;
    };
    BtnAddLanguage = addButton(toolBar, "BtnAddLanguage", "Add Language");
    BtnDelet = addButton(toolBar, "BtnDelet", "Delete Language");
    BtnPrevPage = addButton(toolBar, "BtnPrevPage", "Prev Page");
    BtnNextPage = addButton(toolBar, "BtnNextPage", "Next Page");
    layout->addLayout(toolBar);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);

    // The Qt::Tool flag makes this a window of its own although the form is its parent, so it
    // stays hidden until SpeedButton2Click shows it and is destroyed with the form.
    PopupTextList = new QWidget(this, Qt::Tool);
    PopupTextList->setObjectName(QStringLiteral("PopupTextList"));
    PopupTextList->resize(600, 400);
    auto* popupLayout = new QVBoxLayout(PopupTextList);
    MemoTextList = new QPlainTextEdit(PopupTextList);
    MemoTextList->setObjectName(QStringLiteral("MemoTextList"));
    popupLayout->addWidget(MemoTextList, 1);
    BtnSaveTextList = new QPushButton(QStringLiteral("Save"), PopupTextList);
    BtnSaveTextList->setObjectName(QStringLiteral("BtnSaveTextList"));
    popupLayout->addWidget(BtnSaveTextList);

    auto* statusBar = new QHBoxLayout;
    statusBar->addWidget(new QLabel(QStringLiteral("Type Text to translate:"), this));
    TBConstText = new QLineEdit(this);
    TBConstText->setObjectName(QStringLiteral("TBConstText"));
    statusBar->addWidget(TBConstText, 1);
    BTNADDConstText = addButton(statusBar, "BTNADDConstText", "Add Const Text");
    BTNDELCONSTTEXT = addButton(statusBar, "BTNDELCONSTTEXT", "Delete Item From List");
    SpeedButton2 = addButton(statusBar, "SpeedButton2", "Get/Set Text List");
    sbtnsavelanguagetofile =
        addButton(statusBar, "sbtnsavelanguagetofile", "Save to language file");
    layout->addLayout(statusBar);
    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    layout->addWidget(StatusText);
}

// The form is the context object of these connections, so they end when it is destroyed. The
// lambdas drop the `checked` argument of the signal and the result of the save handler.
void TuiLanguageDesignForm::ConnectControls() {
    connect(BtnAddLanguage, &QPushButton::clicked, this, [this] { BtnAddLanguageClick(); });
    connect(BtnDelet, &QPushButton::clicked, this, [this] { BtnDeletClick(); });
    connect(BtnPrevPage, &QPushButton::clicked, this, [this] { BtnPrevPageClick(); });
    connect(BtnNextPage, &QPushButton::clicked, this, [this] { BtnNextPageClick(); });
    connect(BTNADDConstText, &QPushButton::clicked, this, [this] { BTNADDConstTextClick(); });
    connect(BTNDELCONSTTEXT, &QPushButton::clicked, this, [this] { BTNDELCONSTTEXTClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BtnSaveTextList, &QPushButton::clicked, this, [this] { BtnSaveTextListClick(); });
    connect(sbtnsavelanguagetofile, &QPushButton::clicked, this,
            [this] { sbtnsavelanguagetofileClick(); });
}

int TuiLanguageDesignForm::TabCount() const {
    return TabControl1->count();
}

// Returns null for an index without a page. currentIndex() is -1 when there are no tabs, so
// handlers can pass it on and test the result.
QTableWidget* TuiLanguageDesignForm::Grid(int tab) const {
    return qobject_cast<QTableWidget*>(TabControl1->widget(tab));
}

// The grid's tool tip is the only place where a tab keeps its language ID. Changing the tool tip
// would detach the tab from its language.
QString TuiLanguageDesignForm::GridLanguage(int tab) const {
    QTableWidget* grid = Grid(tab);
    return grid ? grid->toolTip() : QString();
}

int TuiLanguageDesignForm::TabOfLanguage(const QString& shortId) const {
    for (int tab = 0; tab < TabCount(); ++tab)
        if (GridLanguage(tab) == shortId)
            return tab;
    return -1;
}

bool TuiLanguageDesignForm::SelectLocale(const QString& shortId) {
    int index = LangCombo->findData(shortId);
    if (index < 0)
        return false;
    LangCombo->setCurrentIndex(index);
    return true;
}

// Only grows the grid, in steps of kGrowRows. A grid made for 10 keys has 110 rows; with 111 keys
// it goes to 140.
void TuiLanguageDesignForm::EnsureRows(QTableWidget* grid) {
    int needed = static_cast<int>(FLang->Resource().KeyTexts().size());
    while (grid->rowCount() < needed)
        grid->setRowCount(grid->rowCount() + kGrowRows);
}

void TuiLanguageDesignForm::FillGrid(QTableWidget* grid, const QString& shortId,
                                     bool fillTranslations) {
    const LanguageResource& resource = FLang->Resource();
    const TranslationTable* table = TableOfLanguage(resource, shortId);
    const auto& keys = resource.KeyTexts();
    for (size_t row = 0; row < keys.size(); ++row) {
        QString translation;
        if (fillTranslations) {
            // A key without a translation shows the key text itself, while a grid filled without
            // translations keeps the column empty. The default iterator only gives both branches
            // the same type and is not compared, because `table` is tested first.
            auto found = table ? table->find(keys[row]) : TranslationTable::const_iterator{};
            translation =
                table && found != table->end() ? FromU16(found->second) : FromU16(keys[row]);
        }
        SetCell(grid, static_cast<int>(row), 0, FromU16(keys[row]));
        SetCell(grid, static_cast<int>(row), 1, translation);
    }
}

// Does not check for an existing tab, so callers ask TabOfLanguage first. They also call
// LayOutTabs afterwards, and the new tab becomes the current one.
void TuiLanguageDesignForm::AddLanguageTab(const QString& shortId, bool fillTranslations) {
    auto* grid = new QTableWidget(
        static_cast<int>(FLang->Resource().KeyTexts().size()) + kSpareRows, 2, TabControl1);
    grid->setObjectName(QStringLiteral("Grid") + shortId);
    grid->setToolTip(shortId);
    grid->setHorizontalHeaderLabels({QStringLiteral("Key Text"), QStringLiteral("Translation")});
    grid->setColumnWidth(0, kKeyColumnWidth);
    grid->setColumnWidth(1, kTranslationColumnWidth);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without a table the translation column stays empty; otherwise FillGrid would fill it with
    // copies of the keys.
    FillGrid(grid, shortId,
             fillTranslations && TableOfLanguage(FLang->Resource(), shortId) != nullptr);
    QString title = LocalizedLanguageName(shortId);
    TabControl1->setCurrentIndex(TabControl1->addTab(grid, title.isEmpty() ? shortId : title));
}

// Reads the cells and not the resource, so edits that were not saved yet are included. The first
// empty key ends the list, and of two equal keys the first one counts.
std::map<QString, QString> TuiLanguageDesignForm::GridTranslations(QTableWidget* grid) const {
    std::map<QString, QString> translations;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QString key = CellText(grid, row, 0);
        if (key.isEmpty())
            break;
        translations.emplace(key, CellText(grid, row, 1));
    }
    return translations;
}

// Puts the current keys into every grid and carries the translations over by key text, since a key
// may have moved to another row. A new key gets an empty translation and a removed key disappears
// with its text. The tab `replacedTab` takes its translations from `replacement` instead of its
// own cells.
void TuiLanguageDesignForm::RefillGrids(int replacedTab,
                                        const std::map<QString, QString>& replacement) {
    const auto& keys = FLang->Resource().KeyTexts();
    for (int tab = 0; tab < TabCount(); ++tab) {
        QTableWidget* grid = Grid(tab);
        std::map<QString, QString> translations =
            tab == replacedTab ? replacement : GridTranslations(grid);
        // The translations have to be collected before this point, because clearContents deletes
        // the cell items. It keeps the rows themselves, so the grid must be large enough for the
        // new keys.
        EnsureRows(grid);
        grid->clearContents();
        for (size_t row = 0; row < keys.size(); ++row) {
            QString key = FromU16(keys[row]);
            auto found = translations.find(key);
            SetCell(grid, static_cast<int>(row), 0, key);
            SetCell(grid, static_cast<int>(row), 1,
                    found != translations.end() ? found->second : QString());
        }
    }
}

// Paging only hides the tabs before the first visible one. Their indexes and grids remain, so
// searching, refilling and saving still cover them.
void TuiLanguageDesignForm::LayOutTabs() {
    for (int tab = 0; tab < TabCount(); ++tab)
        TabControl1->setTabVisible(tab, tab >= firstVisibleTab_);
}

void TuiLanguageDesignForm::ShowStatus(const QString& text) {
    StatusText->setText(text);
}

void TuiLanguageDesignForm::BtnAddLanguageClick() {
    QString shortId = LangCombo->currentData().toString();
    if (shortId.isEmpty())
        return;
    int existing = TabOfLanguage(shortId);
    if (existing >= 0) {
        TabControl1->setCurrentIndex(existing);
        return;
    }
    AddLanguageTab(shortId, false);
    LayOutTabs();
}

void TuiLanguageDesignForm::BtnDeletClick() {
    int tab = TabControl1->currentIndex();
    if (tab < 0)
        return;
    // Must come before removeTab, because the language ID is read from the tab's grid. The
    // resource changes at once, but the file only with the next save.
    FLang->Resource().DeleteLanguage(View(GridLanguage(tab)));
    QWidget* page = TabControl1->widget(tab);
    TabControl1->removeTab(tab);
    // removeTab takes the page out of the tab control without deleting it, so the grid has to be
    // released here.
    page->deleteLater();
    // Selects the left neighbour, or the new first tab when the first one was deleted. The line
    // after it pulls the page start back if needed: with 5 tabs and a start of 4, deleting one
    // leaves 4 tabs and a start of 3, so a tab remains visible.
    TabControl1->setCurrentIndex(tab > 0 ? tab - 1 : (TabCount() > 0 ? 0 : -1));
    firstVisibleTab_ = std::min(firstVisibleTab_, std::max(0, TabCount() - 1));
    LayOutTabs();
}

void TuiLanguageDesignForm::BtnPrevPageClick() {
    if (firstVisibleTab_ > 0)
        --firstVisibleTab_;
    LayOutTabs();
}

void TuiLanguageDesignForm::BtnNextPageClick() {
    // Moves by one tab per click. With 10 tabs the first click passes, as 10 - 1 - 0 = 9, and the
    // second does not, as 10 - 1 - 1 = 8.
    if (TabCount() - 1 - firstVisibleTab_ >= kTabsPerPage)
        ++firstVisibleTab_;
    LayOutTabs();
}

void TuiLanguageDesignForm::BTNADDConstTextClick() {
    QString text = TBConstText->text();
    // The text list writes one "key=translation" per line, so a key with '=' or a line break could
    // not be read back from it.
    if (text.isEmpty() || text.contains(QLatin1Char('=')) || text.contains(QLatin1Char('\n')))
        return;
    if (FLang->Resource().AddKeyText(View(text)))
        RefillGrids();
}

void TuiLanguageDesignForm::BTNDELCONSTTEXTClick() {
    QTableWidget* grid = Grid(TabControl1->currentIndex());
    if (!grid || grid->currentRow() < 0)
        return;
    int row = grid->currentRow();
    // Spare rows below the last key can be selected too, but no key belongs to them.
    if (static_cast<size_t>(row) >= FLang->Resource().KeyTexts().size())
        return;
    FLang->Resource().DeleteKeyText(static_cast<size_t>(row));
    // The same row goes from every grid, hidden tabs included, so that row numbers and key indexes
    // keep matching.
    for (int tab = 0; tab < TabCount(); ++tab)
        Grid(tab)->removeRow(row);
}

void TuiLanguageDesignForm::SpeedButton2Click() {
    QTableWidget* grid = Grid(TabControl1->currentIndex());
    if (!grid)
        return;
    QStringList lines;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QString key = CellText(grid, row, 0);
        if (key.isEmpty())
            break;
        lines.push_back(key + QLatin1Char('=') + CellText(grid, row, 1));
    }
    MemoTextList->setPlainText(lines.join(QLatin1Char('\n')));
    PopupTextList->show();
}

void TuiLanguageDesignForm::BtnSaveTextListClick() {
    int tab = TabControl1->currentIndex();
    if (!Grid(tab))
        return;
    std::vector<std::u16string> keys;
    std::map<QString, QString> translations;
    // Blank lines and lines that start with '=' have no key and are skipped, and of repeated keys
    // the first line wins. "Save=Guardar" followed by "Save=Otro" keeps "Guardar".
    for (const QString& line : MemoTextList->toPlainText().split(QLatin1Char('\n'))) {
        auto [key, translation] = SplitLine(line);
        if (key.isEmpty() || translations.count(key))
            continue;
        keys.emplace_back(View(key));
        translations.emplace(key, translation);
    }
    LanguageResource& resource = FLang->Resource();
    // Replaces the whole key list in the order of the text, while the map only serves lookups.
    // RefillGrids has to follow, as it reads the new keys; a key missing from the text then
    // vanishes from the other languages' grids as well.
    resource.SetKeyTexts(std::move(keys));
    std::vector<std::u16string> tableLines;
    for (const auto& [key, translation] : translations)
        tableLines.emplace_back(View(key + QLatin1Char('=') + translation));
    resource.SetTable(View(GridLanguage(tab)), tableLines);
    RefillGrids(tab, translations);
    PopupTextList->hide();
}

bool TuiLanguageDesignForm::sbtnsavelanguagetofileClick() {
    LanguageResource& resource = FLang->Resource();
    // The languages are rebuilt from the grids, which hold the latest typed text. Each grid is
    // read down to its first empty key, and empty translations are passed on too.
    resource.ClearLanguages();
    for (int tab = 0; tab < TabCount(); ++tab) {
        QTableWidget* grid = Grid(tab);
        std::u16string_view language = View(GridLanguage(tab));
        resource.AddLanguage(language);
        for (int row = 0; row < grid->rowCount(); ++row) {
            QString key = CellText(grid, row, 0);
            if (key.isEmpty())
                break;
            resource.SetTranslation(language, View(key), View(CellText(grid, row, 1)));
        }
    }
    std::string error;
    if (!resource.SaveToFile(languageFile_, &error)) {
        ShowStatus(translateQ("THE LANGUAGE FILE CANNOT BE WRITTEN!"));
        return false;
    }
    ShowStatus(translateQ("THE LANGUAGE FILE WAS SAVED."));
    // A form that was given its language closes after a successful save; one that made its own
    // stays open. A failed save leaves the form open in both cases.
    if (languagePassedIn_)
        close();
    return true;
}

LanguageResource DesignFormBuiltInResource() {
    struct Caption {
        const char16_t* key;
        const char16_t* spanish;
        const char16_t* french;
    };
    // The keys repeat the captions set in BuildControls character for character, including the
    // full-width colon in the first one. Changing a caption in one place only would break the
    // match.
    static const Caption kCaptions[] = {
        {u"Langs List：", u"Lista de idiomas:", u"Liste des langues :"},
        {u"Add Language", u"Añadir idioma", u"Ajouter une langue"},
        {u"Delete Language", u"Eliminar idioma", u"Supprimer la langue"},
        {u"Prev Page", u"Página anterior", u"Page précédente"},
        {u"Next Page", u"Página siguiente", u"Page suivante"},
        {u"Save", u"Guardar", u"Enregistrer"},
        {u"Type Text to translate:", u"Texto a traducir:", u"Texte à traduire :"},
        {u"Add Const Text", u"Añadir texto", u"Ajouter le texte"},
        {u"Delete Item From List", u"Quitar de la lista", u"Retirer de la liste"},
        {u"Get/Set Text List", u"Leer/escribir lista", u"Lire/écrire la liste"},
        {u"Save to language file", u"Guardar en archivo de idioma",
         u"Enregistrer dans le fichier de langue"},
    };
    LanguageResource resource;
    // All keys are added before any translation, so the order of this table is the order of the
    // grid rows.
    for (const auto& caption : kCaptions)
        resource.AddKeyText(caption.key);
    for (const auto& caption : kCaptions) {
        // The IDs are in lower case here; InstalledShortId and TableOfLanguage ignore case, so
        // they still match a locale list that spells them "040A" and "040C".
        resource.SetTranslation(u"040a", caption.key, caption.spanish);
        resource.SetTranslation(u"040c", caption.key, caption.french);
    }
    return resource;
}

} // namespace zrv
