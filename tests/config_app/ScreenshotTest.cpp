// Renders the main window on each of its four pages into <build>/screenshots, for a person
// to look at (and for the help documents' pictures).
#include "MainWindowFixture.h"

#include "../config_widgets/QtTestApp.h"

#include "i18n/qt/TuiLanguage.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

namespace zrvtest {
namespace {

TEST(MainWindowScreenshots, EachPageRendersToAPicture) {
    static constexpr const char* Names[] = {"main-general.png", "main-dpi.png", "main-light.png",
                                            "main-info.png"};
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    for (int tab = 0; tab < zrv::TZRVCFGMAIN::PageCount; ++tab) {
        window.ShowTab(tab);
        const QImage picture = window.grab().toImage();
        ASSERT_EQ(picture.size(), window.size()); // the whole window, not a part of it
        SaveScreenshot(picture, QString::fromUtf8(Names[tab]));
    }
}

TEST(MainWindowScreenshots, TheInformationPageInChinese) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.show();
    for (const char* language : {"0804", "0404"}) {
        const int item =
            window.PopBoxLanguage->findData(window.Language().GetLanguageIndexByShortID(language));
        ASSERT_GE(item, 0) << language;
        window.SelectLanguage(item);
        window.ShowTab(3);
        const QString name = QStringLiteral("main-info-%1.png").arg(QString::fromUtf8(language));
        SaveScreenshot(window.grab().toImage(), name);
    }
}

} // namespace
} // namespace zrvtest
