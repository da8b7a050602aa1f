// Renders the main window on each of its four pages into <build>/screenshots, for a person
// to look at (and for the help documents' pictures).
#include "MainWindowFixture.h"

#include "../config_widgets/QtTestApp.h"

#include "config_app/pages/buttons/ButtonsPage.h"
#include "config_app/widgets/MenuBox.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "i18n/qt/TuiLanguage.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>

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

// The window with every open popup of the assignment menu drawn where it stands.
QImage GrabWithMenus(zrv::TZRVCFGMAIN& window) {
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<zrv::TuiMenuBox*>(top) != nullptr && top->isVisible())
            painter.drawImage(top->geometry().topLeft() - window.geometry().topLeft(),
                              top->grab().toImage());
    }
    return picture;
}

zrv::TuiMenuBox* OpenMenuBox() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<zrv::TuiMenuBox*>(top); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

// Every page of the factory profile and the assignment menu open on MEDIA, in English and
// in Simplified Chinese.
TEST(MainWindowScreenshots, PagesAndTheAssignmentMenuInEnglishAndChinese) {
    MainWindowFixture fixture(false);
    fixture.CreateWindow();
    zrv::TZRVCFGMAIN& window = fixture.Window();
    window.move(0, 0);
    window.show();
    for (const char* language : {"0409", "0804"}) {
        const int item =
            window.PopBoxLanguage->findData(window.Language().GetLanguageIndexByShortID(language));
        ASSERT_GE(item, 0) << language;
        window.SelectLanguage(item);
        for (int tab = 0; tab < 3; ++tab) {
            window.ShowTab(tab);
            SaveScreenshot(window.grab().toImage(),
                           QStringLiteral("pages-%1-%2.png").arg(tab).arg(QLatin1String(language)));
        }
        window.ShowTab(0);
        zrv::TSkinPictureButton* button = window.Buttons().AssignButton(1);
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        button->click();
        zrv::TuiMenuBox* top = OpenMenuBox();
        ASSERT_NE(top, nullptr);
        window.AssignmentMenu().OpenSubLevel(*top, 9); // MEDIA
        SaveScreenshot(GrabWithMenus(window),
                       QStringLiteral("menu-media-%1.png").arg(QLatin1String(language)));
        window.AssignmentMenu().CloseAll();
    }
}

} // namespace
} // namespace zrvtest
