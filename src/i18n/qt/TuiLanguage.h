// The language component of a window: holds the window's language resource (a built-in one,
// replaced by "ui.local" of the program folder when that file is sound), knows the language
// identifiers, switches the active language (the process-wide translation and the controls
// of every registered window) and reports each switch.
#pragma once

#include "i18n/LanguageResource.h"
#include "i18n/qt/ControlWalk.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <span>

namespace zrv {

class TuiLanguage : public QObject {
    Q_OBJECT
public:
    // `owner` becomes the parent; a window owner is registered for the control walk.
    // `builtInResource` is the window's own resource (stream layout); "ui.local" in the
    // program folder replaces it when present and sound (unless `loadLanguageFile` is false).
    explicit TuiLanguage(QObject* owner = nullptr, std::span<const uint8_t> builtInResource = {},
                         bool loadLanguageFile = true);
    // The same with the languages already read (ProgramLanguages), e.g. on another thread.
    TuiLanguage(QObject* owner, LanguageResource resource);
    ~TuiLanguage() override;

    // The current short ID; writing switches the language (see SetLang).
    QString Lang() const { return FLanguageName; }
    // Switches to a language of the list ("en" shows the key texts; a name that is not in
    // the list keeps the previous translation), walks every registered window and emits
    // OnLanguageChanged.
    void SetLang(const QString& shortId);

    LanguageResource& Resource() { return resource_; }
    const LanguageResource& Resource() const { return resource_; }
    // Replaces the resource by a file; a damaged or missing file changes nothing.
    bool LoadLanguageFile(const std::filesystem::path& path);
    bool LoadLanguageBytes(std::span<const uint8_t> bytes);

    static QString GetOSDefaultLang();
    int GetLanguageIndexByShortID(const QString& shortId) const;
    QString GetLanguageShortIDByIndex(int index) const;
    static QString GetLanguageLongNameByShortID(const QString& shortId);
    static QString GetLanguageLongNameByLangID(uint16_t languageId);

    bool AutoSelect() const { return FAutoSelect; }
    // True switches to the two-letter language abbreviation of the user's locale.
    void SetAutoSelect(bool autoSelect);

    // Design-time switches of the original tool; only stored.
    bool Active() const { return FActive; }
    void SetActive(bool active) { FActive = active; }
    bool ActiveLoadFromFile() const { return FActiveLoadFromFile; }
    void SetActiveLoadFromFile(bool value) { FActiveLoadFromFile = value; }

    QStringList TranslatePropertyList() const { return FTranslatePropertyList; }
    QStringList SpecialClassName() const { return FTranslateSpecialClassList; }
    void SetSpecialClassName(const QStringList& classes) { FTranslateSpecialClassList = classes; }
    QStringList CustomClassList() const { return FTranslateCustomClassList; }
    void SetCustomClassList(const QStringList& classes) { FTranslateCustomClassList = classes; }
    void SetOnCustomTranslate(CustomTranslateHandler handler) {
        FOnCustomTranslate = std::move(handler);
    }

    // The key texts found on the registered windows (a walk that changes nothing).
    QStringList CollectTexts() const;
    // Puts the controls of `root`, built after the last switch, into the current language.
    void TranslateControls(QObject* root) const;

    // Adds a window (a dialog, a menu without parent) to the walk of every switch.
    static void RegisterForm(QObject* window);
    static int uiParentFormCount();

signals:
    void OnLanguageChanged(QObject* component, const QString& languageShortId,
                           const QString& languageLongName);

private:
    ControlWalkOptions WalkOptions(bool apply) const;
    void WalkRegisteredForms(bool apply, QStringList& collected) const;

    LanguageResource resource_;
    bool FActive = false;
    bool FAutoSelect = false;
    bool FActiveLoadFromFile = false;
    bool countedAsFormInstance_ = false;
    QString FLanguageName;
    QStringList FTranslatePropertyList;
    QStringList FTranslateSpecialClassList;
    QStringList FTranslateCustomClassList;
    CustomTranslateHandler FOnCustomTranslate;
};

} // namespace zrv
