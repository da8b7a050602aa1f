// What zrvcfg reads on its second thread at start, and what the window gets of it.
#include "MainWindowFixture.h"

#include "config_app/skin/ImageDataBase.h"
#include "config_app/startup/StartupLoader.h"
#include "macros/TuiMacroSetClass.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path ConfigFile = std::filesystem::path(ZRV_BIN_DIR) / "config.ini";

QString Name(const zrv::TuiImageData& picture) {
    return picture.ImageName;
}

} // namespace

TEST(StartupLoader, ReadsTheStoreLanguagesMacrosAndFirstPaintPictures) {
    zrvtest::MainWindowFixture fixture(false);
    zrv::StartupLoader loader(ConfigFile, QStringLiteral(ZRV_BIN_DIR),
                              zrv::ConfigBuiltInLanguages());
    loader.DisplayReady();

    const std::unique_ptr<zrv::TDM> dm = loader.TakeStore();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(zrv::TDM::IsProfileIndexInRange(dm->FProfileIndex));
    const zrv::LanguageResource languages = loader.TakeLanguages();
    ASSERT_GT(languages.LanguageCount(), 0u);
    const auto macros = loader.TakeMacroSet();
    EXPECT_TRUE(macros->MacroSetExist(zrv::DefaultMacroSetName));
    EXPECT_TRUE(std::filesystem::is_regular_file(dm->GetPersonalDocumentMacroDatabasePath()));

    // The pictures come from the stored language's skin folder, ready for the store the
    // window points there.
    const std::u16string shortId =
        languages.LanguageName(dm->FAllProfileSettingInfo.CurrentLanguage);
    const QString folder = zrv::SkinFolderForLanguage(
        QStringLiteral(ZRV_BIN_DIR),
        QString::fromUtf16(shortId.data(), static_cast<qsizetype>(shortId.size())));
    zrv::DecodedPictures pictures = loader.TakePictures();
    std::vector<QString> names;
    std::transform(pictures.pictures.begin(), pictures.pictures.end(), std::back_inserter(names),
                   Name);
    for (const char* expected :
         {"cfgMainback.png", "tabbutton-1.png", "ok-2.png", "mouse-layout-front.png"})
        EXPECT_NE(std::find(names.begin(), names.end(), QString::fromUtf8(expected)), names.end())
            << expected;
    // Another page's picture waits for the first paint.
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("mouse-layout-Color.png")),
              names.end());

    zrv::TImageDataBase store(folder);
    ASSERT_TRUE(store.Adopt(std::move(pictures)));
    EXPECT_EQ(store.CachedCount(), static_cast<int>(names.size()));
}

TEST(StartupLoader, StoreThatCannotBeMadeReachesWhoeverWaits) {
    zrvtest::MainWindowFixture fixture(false);
    // The documents folder is a file: the profile folders cannot be made below it.
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() /
                                          ("zrv-startup-blocker-" + std::to_string(getpid()));
    std::ofstream(blocker) << "not a folder";
    zrv::ScopedEnv documents("XDG_DOCUMENTS_DIR", blocker.c_str());
    {
        zrv::StartupLoader loader(ConfigFile, QStringLiteral(ZRV_BIN_DIR),
                                  zrv::ConfigBuiltInLanguages());
        EXPECT_THROW(loader.TakeStore(), std::filesystem::filesystem_error);
        EXPECT_THROW(loader.TakeMacroSet(), std::filesystem::filesystem_error);
        // The program ends here without saying the display is ready: the loader still ends.
    }
    std::filesystem::remove(blocker);
}

TEST(StartupLoader, EndsWhenNothingWasTaken) {
    zrvtest::MainWindowFixture fixture(false);
    zrv::StartupLoader loader(ConfigFile, QStringLiteral(ZRV_BIN_DIR),
                              zrv::ConfigBuiltInLanguages());
    // Leaving the scope without DisplayReady or a Take must neither hang nor leak.
}
