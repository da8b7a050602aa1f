// The main window's language-dependent look: the image folder of the language, the skin
// pictures of the window's own controls and of each page, the pages' composed texts and the
// title.
#include "config_app/main_window/TZRVCFGMAIN.h"

#include "config_app/pages/ConfigPage.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinImage.h"
#include "i18n/qt/QtTranslate.h"
#include "i18n/qt/TuiLanguage.h"
#include "profiles/TDM.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>

#include <algorithm>
#include <iterator>

namespace zrv {

namespace {

void SkinImageControl(TImageDataBase& store, TSkinImage* image, const SkinPictureFile& file) {
    if (image == nullptr)
        return;
    QImage picture;
    if (store.AssignIMAGE(picture, QString::fromUtf8(file.name), QString::fromUtf8(file.folder)))
        image->SetPicture(picture);
}

void SkinButtons(TImageDataBase& store, const QList<TSkinPictureButton*>& buttons,
                 const SkinButtonFiles& files) {
    for (TSkinPictureButton* button : buttons) {
        if (button != nullptr)
            AssignButtonPictures(store, *button, files);
    }
}

} // namespace

void TZRVCFGMAIN::ApplyLanguageAndImagePath() {
    const int wanted = dm_.FAllProfileSettingInfo.CurrentLanguage;
    if (uiLanguage1->GetLanguageIndexByShortID(uiLanguage1->Lang()) != wanted) {
        const QString shortId = uiLanguage1->GetLanguageShortIDByIndex(wanted);
        if (!shortId.isEmpty())
            uiLanguage1->SetLang(shortId);
    }
    imageBaseFolder_ = SkinFolderForLanguage(setup_.programFolder, uiLanguage1->Lang());
    ImageDataBase().SetImageBasePath(imageBaseFolder_);
    RetranslatePages();
    UpdateTitle();
}

void TZRVCFGMAIN::RetranslatePages() {
    for (ConfigPage* page : Pages)
        if (page != nullptr) // a page built later is translated then
            page->Retranslate();
}

void TZRVCFGMAIN::UpdateTitle() {
    QString title = translateQ("GAMING MOUSE CONFIG");
    LabelTitle->setText(title);
    if (setup_.virtualMouse)
        title += QStringLiteral(" — ") + translateQ("VIRTUAL MOUSE");
    // Qt appends the display name to every window title that differs from it; the same text
    // makes the title say each thing once.
    QApplication::setApplicationDisplayName(title);
    setWindowTitle(title);
    if (!setup_.virtualMouse)
        return; // no badge to place: its text and font need not be measured
    if (firstPaintReported_)
        PlaceVirtualBadge();
    else
        badgePlacementPending_ = true;
}

void TZRVCFGMAIN::PlaceVirtualBadge() {
    badgePlacementPending_ = false;
    // Right after the title, whatever its length in the current language.
    LabelTitle->ensurePolished(); // the style sheet's letter spacing widens the text
    LabelVirtual->ensurePolished();
    const int titleWidth = LabelTitle->sizeHint().width();
    LabelVirtual->adjustSize();
    LabelVirtual->move(LabelTitle->x() + titleWidth + 16,
                       LabelTitle->y() + (LabelTitle->height() - LabelVirtual->height()) / 2);
}

void TZRVCFGMAIN::SetWindowIcon() {
    const QString icon = setup_.programFolder + QStringLiteral("/images/0409/icons/logo.ico");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
}

void TZRVCFGMAIN::LoadSkin() {
    TImageDataBase& store = ImageDataBase();
    SkinImageControl(store, ImageMain, skin_files::MainBackground);
    SkinButtons(store, {TabButtons[0], TabButtons[1], TabButtons[2], TabButtons[3]},
                skin_files::Tab);
    QList<TSkinPictureButton*> profiles(std::begin(BtnProfiles), std::end(BtnProfiles));
    SkinButtons(store, profiles, skin_files::Profile);
    SkinButtons(store, {BtnOK, BtnCancel, BtnApply, BtnRestor, BtnRestoreall, BtnLoad, BtnSave},
                skin_files::Command);
    SkinButtons(store, {BTNMIN}, skin_files::Minimise);
    SkinButtons(store, {BtnClose}, skin_files::Close);
    SkinButtons(store, {BtnHelp}, skin_files::Help);
    // The mouse pictures, indicator backs and the pages' buttons: the page on the screen
    // before the first paint, the others once the window shows (decoding them all would
    // hold the window back).
    std::fill(std::begin(pageSkinPending_), std::end(pageSkinPending_), true);
    SkinPage(CurrentTab());
    if (firstPaintReported_)
        SkinPendingPages();
    update();
}

void TZRVCFGMAIN::SkinPage(int n) {
    if (n < 0 || n >= PageCount || !pageSkinPending_[n] || Pages[n] == nullptr)
        return;
    pageSkinPending_[n] = false;
    Pages[n]->ApplySkin(ImageDataBase());
}

void TZRVCFGMAIN::SkinPendingPages() {
    for (int n = 0; n < PageCount; ++n)
        SkinPage(n);
}

} // namespace zrv
