#include "i18n/qt/TuiLanguage.h"

#include "common/SystemLanguage.h"
#include "i18n/ProgramLanguages.h"
#include "i18n/Translate.h"
#include "i18n/qt/LanguageNames.h"

#include <QWidget>

namespace zrv {
namespace {

// Windows registered by any language component of the process; entries stay (a closed
// window's pointer becomes null and is skipped).
QList<QPointer<QObject>>& RegisteredForms() {
    static QList<QPointer<QObject>> forms;
    return forms;
}

int& ParentFormCount() {
    static int count = 0;
    return count;
}

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QString FromView(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsWindow(QObject* owner) {
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget && widget->isWindow();
}

} // namespace

TuiLanguage::TuiLanguage(QObject* owner, std::span<const uint8_t> builtInResource,
                         bool loadLanguageFile)
    : TuiLanguage(owner,
                  ProgramLanguages(builtInResource, loadLanguageFile ? ProgramLanguageFile()
                                                                     : std::filesystem::path())) {}

TuiLanguage::TuiLanguage(QObject* owner, LanguageResource resource)
    : QObject(owner), resource_(std::move(resource)) {
    // Captions, titles and hints of this platform's controls. Hints first: an action's hint
    // follows its text until set, so it must be taken before the text changes.
    FTranslatePropertyList = {QStringLiteral("toolTip"), QStringLiteral("placeholderText"),
                              QStringLiteral("text"), QStringLiteral("title"),
                              QStringLiteral("windowTitle")};
    FTranslateSpecialClassList = {QStringLiteral("QMenu"),        QStringLiteral("QMenuBar"),
                                  QStringLiteral("QTabBar"),      QStringLiteral("QListWidget"),
                                  QStringLiteral("QTreeWidget"),  QStringLiteral("QComboBox"),
                                  QStringLiteral("QTableWidget"), QStringLiteral("TuiMenuEx")};
    if (IsWindow(owner)) {
        RegisterForm(owner);
        ++ParentFormCount();
        countedAsFormInstance_ = true;
    }
}

TuiLanguage::~TuiLanguage() {
    if (countedAsFormInstance_)
        --ParentFormCount();
}

bool TuiLanguage::LoadLanguageFile(const std::filesystem::path& path) {
    return resource_.LoadFromFile(path);
}

bool TuiLanguage::LoadLanguageBytes(std::span<const uint8_t> bytes) {
    return resource_.LoadFromBytes(bytes);
}

void TuiLanguage::SetLang(const QString& shortId) {
    // A name that is not in the list leaves the translation in force, whichever component
    // of the process set it.
    if (resource_.SelectLanguage(View(shortId)))
        SetActiveTranslation(resource_);
    FLanguageName = shortId;
    QStringList collected;
    WalkRegisteredForms(true, collected);
    emit OnLanguageChanged(this, FLanguageName, GetLanguageLongNameByShortID(FLanguageName));
}

ControlWalkOptions TuiLanguage::WalkOptions(bool apply) const {
    return {FTranslatePropertyList, FTranslateSpecialClassList, FTranslateCustomClassList,
            FOnCustomTranslate, apply};
}

void TuiLanguage::WalkRegisteredForms(bool apply, QStringList& collected) const {
    ControlWalkOptions options = WalkOptions(apply);
    // A copy: a handler may register another window while we walk.
    const QList<QPointer<QObject>> forms = RegisteredForms();
    for (const auto& form : forms)
        if (form)
            WalkControls(form, options, collected);
}

void TuiLanguage::TranslateControls(QObject* root) const {
    QStringList collected;
    WalkControls(root, WalkOptions(true), collected);
}

QStringList TuiLanguage::CollectTexts() const {
    QStringList collected;
    WalkRegisteredForms(false, collected);
    return collected;
}

QString TuiLanguage::GetOSDefaultLang() {
    return QString::fromStdString(SystemLanguageId());
}

int TuiLanguage::GetLanguageIndexByShortID(const QString& shortId) const {
    return resource_.IndexOfLanguage(View(shortId));
}

QString TuiLanguage::GetLanguageShortIDByIndex(int index) const {
    return FromView(resource_.LanguageName(index));
}

QString TuiLanguage::GetLanguageLongNameByShortID(const QString& shortId) {
    return NativeLanguageName(shortId);
}

QString TuiLanguage::GetLanguageLongNameByLangID(uint16_t languageId) {
    return NativeLanguageName(languageId);
}

void TuiLanguage::SetAutoSelect(bool autoSelect) {
    FAutoSelect = autoSelect;
    if (!autoSelect)
        return;
    std::string locale = LocaleNameFromLanguageId(SystemLanguageId());
    SetLang(QString::fromStdString(locale.substr(0, locale.find('_'))));
}

void TuiLanguage::RegisterForm(QObject* window) {
    if (window && !RegisteredForms().contains(window))
        RegisteredForms().push_back(window);
}

int TuiLanguage::uiParentFormCount() {
    return ParentFormCount();
}

} // namespace zrv
