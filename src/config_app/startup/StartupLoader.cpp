#include "config_app/startup/StartupLoader.h"

#include "config_app/skin/SkinPictures.h"
#include "i18n/ProgramLanguages.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <QFontDatabase>

#include <exception>
#include <string>

namespace zrv {

namespace {

// Reading the system's fonts (fontconfig's configuration and caches) is the slowest step of
// the first text a window lays out. The database is the process's (and thread-safe), so the
// main thread finds it read. Loaded fonts are kept per thread: those are left to it.
void WarmFontDatabase() {
    QFontDatabase::families();
}

} // namespace

StartupLoader::StartupLoader(std::filesystem::path configFile, QString programFolder,
                             std::span<const uint8_t> builtInLanguages)
    : configFile_(std::move(configFile)), programFolder_(std::move(programFolder)),
      builtInLanguages_(builtInLanguages), thread_([this] { Run(); }) {}

StartupLoader::~StartupLoader() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true; // a program that ends early never says the display is ready
    }
    displayChanged_.notify_all();
    thread_.join();
}

void StartupLoader::DisplayReady() {
    {
        std::lock_guard lock(mutex_);
        displayReady_ = true;
    }
    displayChanged_.notify_all();
}

bool StartupLoader::WaitForDisplay() {
    std::unique_lock lock(mutex_);
    displayChanged_.wait(lock, [this] { return displayReady_ || abandoned_; });
    return displayReady_ && !abandoned_;
}

void StartupLoader::Run() {
    std::string macroDatabase;
    int languageIndex = 0;
    try {
        auto dm = std::make_unique<TDM>(configFile_);
        // Read here: once handed over, the store belongs to the main thread.
        macroDatabase = dm->GetPersonalDocumentMacroDatabasePath();
        languageIndex = dm->FAllProfileSettingInfo.CurrentLanguage;
        store_.set_value(std::move(dm));
    } catch (...) {
        // Without a store the window is not built; whoever waits for a later part learns why.
        const std::exception_ptr failure = std::current_exception();
        store_.set_exception(failure);
        languages_.set_exception(failure);
        macroSet_.set_exception(failure);
        pictures_.set_exception(failure);
        return;
    }

    LanguageResource languages = ProgramLanguages(builtInLanguages_, ProgramLanguageFile());
    // The window shows the stored language; an index out of the list keeps the default skin.
    const std::u16string shortId = languages.LanguageName(languageIndex);
    languages_.set_value(std::move(languages));

    try {
        auto macroSet = std::make_unique<TuiMacroSetClass>();
        macroSet->OpenDefaultMacroSet(macroDatabase);
        macroSet_.set_value(std::move(macroSet));
    } catch (...) {
        macroSet_.set_exception(std::current_exception());
    }

    if (!WaitForDisplay()) {
        pictures_.set_value({});
        return;
    }
    // The pictures first: the window waits for them at the end of its constructor, while it
    // lays out its first text only when it shows.
    const QString folder = SkinFolderForLanguage(
        programFolder_, QString::fromUtf16(shortId.data(), static_cast<qsizetype>(shortId.size())));
    const std::vector<SkinPictureFile> files = FirstPaintPictures();
    pictures_.set_value(TImageDataBase::Decode(folder, files));
    WarmFontDatabase();
}

std::unique_ptr<TDM> StartupLoader::TakeStore() {
    return storeTaken_.get();
}

LanguageResource StartupLoader::TakeLanguages() {
    return languagesTaken_.get();
}

std::unique_ptr<TuiMacroSetClass> StartupLoader::TakeMacroSet() {
    return macroSetTaken_.get();
}

DecodedPictures StartupLoader::TakePictures() {
    return picturesTaken_.get();
}

} // namespace zrv
