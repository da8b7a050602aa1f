#include "config_app/startup/StartupLoader.h"

#include "config_app/skin/PicturePack.h"
#include "config_app/skin/SkinFonts.h"
#include "config_app/skin/SkinPictures.h"
#include "i18n/ProgramLanguages.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <exception>
#include <string>

namespace zrv {

namespace {

// Reading the system's fonts is the slowest step of the first text a window lays out:
// fontconfig parses its configuration (a few milliseconds of XML) and Qt lists the families.
// Qt's font database is the process's (and thread-safe), so the main thread finds it filled.
// It is filled only once the display is connected: parsing while Qt connects competes with
// the connection (and with the X server) for the cores and delays the window more than it
// saves.
//
// Besides the list of families, the database keeps for the whole process each family's
// styles and, for a family the system lacks, the list of fonts that stand in for it (a
// fontconfig sort). The skin's families are seldom installed on Linux, so the window's first
// text measure (its title, when the window is first exposed) would make both on the main
// thread. Measuring a text in each family here makes them first. Loaded fonts are kept per
// thread: the one this thread loads on the way is its own and goes with it.
void WarmFontDatabase() {
    QFontDatabase::families(); // reads fontconfig's configuration
    for (const char* family : {skin_fonts::Title, skin_fonts::Text}) {
        const QFont font(QString::fromLatin1(family), skin_fonts::TextPointSize);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("ZRV"));
    }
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

    // The skin folder's pack serves what it holds for the files' current bytes, before the
    // display is connected; the rest is decoded once it is (image plugins are not looked up
    // while Qt starts).
    const QString folder = SkinFolderForLanguage(
        programFolder_, QString::fromUtf16(shortId.data(), static_cast<qsizetype>(shortId.size())));
    const std::vector<SkinPictureFile> files = FirstPaintPictures();
    PackedPictures packed =
        ReadPicturePack(QDir(folder).filePath(QLatin1String(PicturePackFileName)), folder, files);
    const bool decodeRest = !packed.stale.empty();
    if (!decodeRest)
        pictures_.set_value(std::move(packed.decoded));

    if (!WaitForDisplay()) {
        if (decodeRest)
            pictures_.set_value({});
        return;
    }
    if (decodeRest) {
        DecodedPictures decoded = TImageDataBase::Decode(folder, packed.stale);
        for (TuiImageData& picture : decoded.pictures)
            packed.decoded.pictures.push_back(std::move(picture));
        pictures_.set_value(std::move(packed.decoded));
    }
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
