// What the configuration window reads from disk before it can show: the profile store (on
// the first start it is created), the macro database, the languages and the skin pictures
// of its first paint. zrvcfg reads them on a second thread from its start on, while the
// main thread connects to the display and builds the controls; each Take waits for its part
// and throws what reading that part threw.
//
// Order on the thread: the store, the languages, the macro database, the pictures the skin
// folder's picture pack holds; then, once the program says the display is connected (no
// image plugin is looked up while Qt starts; Qt's font database needs it, and reading the
// fonts earlier slows the connection), the pictures the pack lacks and the font database.
#pragma once

#include "config_app/skin/ImageDataBase.h"
#include "i18n/LanguageResource.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace zrv {

class TDM;
class TuiMacroSetClass;

class StartupLoader {
public:
    // `builtInLanguages` must outlive the loader (it is the program's own resource).
    StartupLoader(std::filesystem::path configFile, QString programFolder,
                  std::span<const uint8_t> builtInLanguages);
    // Waits for the thread; parts nobody took are dropped.
    ~StartupLoader();
    StartupLoader(const StartupLoader&) = delete;
    StartupLoader& operator=(const StartupLoader&) = delete;

    // The application object exists: pictures may be decoded and fonts listed.
    void DisplayReady();

    // Each may be taken once. TakeStore throws std::filesystem::filesystem_error when the
    // profile folders cannot be made; TakeMacroSet throws MacroDatabaseError.
    std::unique_ptr<TDM> TakeStore();
    LanguageResource TakeLanguages();
    std::unique_ptr<TuiMacroSetClass> TakeMacroSet();
    DecodedPictures TakePictures();

private:
    void Run();
    bool WaitForDisplay();

    std::filesystem::path configFile_;
    QString programFolder_;
    std::span<const uint8_t> builtInLanguages_;

    std::promise<std::unique_ptr<TDM>> store_;
    std::promise<LanguageResource> languages_;
    std::promise<std::unique_ptr<TuiMacroSetClass>> macroSet_;
    std::promise<DecodedPictures> pictures_;
    std::future<std::unique_ptr<TDM>> storeTaken_ = store_.get_future();
    std::future<LanguageResource> languagesTaken_ = languages_.get_future();
    std::future<std::unique_ptr<TuiMacroSetClass>> macroSetTaken_ = macroSet_.get_future();
    std::future<DecodedPictures> picturesTaken_ = pictures_.get_future();

    std::mutex mutex_;
    std::condition_variable displayChanged_;
    bool displayReady_ = false;
    bool abandoned_ = false;

    std::thread thread_; // last: starts once everything above exists
};

} // namespace zrv
