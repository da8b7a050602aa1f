// Building of the main window's controls. Every control's objectName is its form name, so
// the language walk, the skin and the tests find it. Texts are the key texts; the language
// component puts them into the current language.
#include "config_app/main_window/TZRVCFGMAIN.h"

#include "config_app/pages/buttons/ButtonsPage.h"
#include "config_app/pages/dpi_pointer/DpiPointerPage.h"
#include "config_app/pages/info/InfoPage.h"
#include "config_app/pages/lighting/LightingPage.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/SkinFonts.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/skin/SkinStyleSheets.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinImage.h"
#include "i18n/qt/TuiLanguage.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QStackedWidget>

namespace zrv {

namespace {

constexpr int Margin = 24;
constexpr int PageTop = 100;
constexpr int ProfileRowTop = 520;
constexpr int BottomRowTop = 588;

// The window's plain labels in the skin's text colour. Labels draw no background of their
// own, so they show the surface beneath.
QPalette SkinTextPalette(QPalette palette) {
    palette.setColor(QPalette::WindowText, QColor::fromRgba(skin::Text));
    return palette;
}

} // namespace

TSkinPictureButton* TZRVCFGMAIN::AddButton(const char* name, const char* text, QWidget* parent,
                                           const QRect& geometry) {
    auto* button = new TSkinPictureButton(QString::fromUtf8(name), QString::fromUtf8(text), parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TZRVCFGMAIN::CreateControls() {
    setObjectName(QStringLiteral("TZRVCFGMAIN"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(QFont(QString::fromUtf8(skin_fonts::Text), skin_fonts::TextPointSize));
    setPalette(SkinTextPalette(palette()));

    ImageMain = new TSkinImage(QStringLiteral("ImageMain"), this);
    ImageMain->setGeometry(0, 0, ClientWidth, ClientHeight);
    ImageMain->SetBuiltInPainter([](QPainter& painter, const QRectF& rect) {
        skin::PaintSurface(painter, rect, skin::MainHeaderHeight, skin::MainFooterTop);
    });
    // The background takes no clicks of its own, so a press on it drags the window.
    ImageMain->setAttribute(Qt::WA_TransparentForMouseEvents);

    CreateHeader();
    CreatePages();
    CreateBottomRow();
}

void TZRVCFGMAIN::CreateHeader() {
    LabelTitle = new QLabel(QStringLiteral("ZRV"), this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setGeometry(Margin + 40, 14, 300, 28);
    QFont titleFont(QString::fromUtf8(skin_fonts::Title), 13, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    LabelTitle->setFont(titleFont);
    LabelTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    LabelVirtual = new QLabel(QStringLiteral("VIRTUAL MOUSE"), this);
    LabelVirtual->setObjectName(QStringLiteral("LabelVirtual"));
    LabelVirtual->setGeometry(Margin + 340, 18, 120, 20);
    LabelVirtual->setAlignment(Qt::AlignCenter);
    LabelVirtual->setStyleSheet(skin::VirtualBadgeStyleSheet());
    LabelVirtual->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelVirtual->setVisible(setup_.virtualMouse);

    auto* minclose = new QWidget(this);
    minclose->setObjectName(QStringLiteral("Layoutminclose"));
    minclose->setGeometry(ClientWidth - 260, 14, 244, 28);
    // Set on the row before the box exists: a box whose own style changes makes its list at
    // once, a window of its own the start does not need.
    minclose->setStyleSheet(skin::LanguageBoxStyleSheet());
    PopBoxLanguage = new QComboBox(minclose);
    PopBoxLanguage->setObjectName(QStringLiteral("PopBoxLanguage"));
    PopBoxLanguage->setGeometry(0, 2, 140, 24);
    PopBoxLanguage->setEditable(false);
    PopBoxLanguage->installEventFilter(this);
    const int buttonTop = 2;
    BtnHelp = AddButton("BtnHelp", "", minclose, QRect(160, buttonTop, 24, 24));
    BtnHelp->SetKind(skin::ButtonKind::Help);
    BtnHelp->setToolTip(QStringLiteral("HELP"));
    BTNMIN = AddButton("BTNMIN", "", minclose, QRect(190, buttonTop, 24, 24));
    BTNMIN->SetKind(skin::ButtonKind::Minimise);
    BtnClose = AddButton("BtnClose", "", minclose, QRect(220, buttonTop, 24, 24));
    BtnClose->SetKind(skin::ButtonKind::Close);
}

void TZRVCFGMAIN::CreatePages() {
    static constexpr const char* TabNames[PageCount] = {"BtnMainConfig", "BtnCPI", "BtnColor",
                                                        "BtnInfo"};
    static constexpr const char* TabTexts[PageCount] = {"GENERAL", "DPI", "LIGHT", "INFO"};
    const QFont tabFont(QString::fromUtf8(skin_fonts::Title), 11, QFont::Bold);
    for (int i = 0; i < PageCount; ++i) {
        const QRect geometry(Margin + i * (skin::TabButtonSize.width + 6), 62,
                             skin::TabButtonSize.width, skin::TabButtonSize.height);
        TabButtons[i] = AddButton(TabNames[i], TabTexts[i], this, geometry);
        TabButtons[i]->SetKind(skin::ButtonKind::Tab);
        TabButtons[i]->SetStaysPressed(true);
        TabButtons[i]->setProperty("tag", i);
        TabButtons[i]->setFont(tabFont);
    }

    TabControlMain = new QStackedWidget(this);
    TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    TabControlMain->setGeometry(Margin - 8, PageTop, ClientWidth - 2 * (Margin - 8),
                                ProfileRowTop - PageTop - 10);
    // The page the window opens on; the start puts it into the language and the profile.
    // The others wait for the first paint (EnsurePage).
    Pages[0] = NewPage(0);
    TabControlMain->addWidget(Pages[0]);
}

ConfigPage* TZRVCFGMAIN::NewPage(int n) {
    switch (n) {
    case 0:
        return buttonsPage_ = new ButtonsPage(*session_, pageServices_, TabControlMain);
    case 1:
        return dpiPage_ = new DpiPointerPage(*session_, pageServices_, TabControlMain);
    case 2:
        return lightingPage_ = new LightingPage(*session_, pageServices_, TabControlMain);
    default:
        infoPage_ = new InfoPage(TabControlMain);
        connect(infoPage_, &InfoPage::ManualAsked, this, &TZRVCFGMAIN::OpenHelp);
        connect(infoPage_, &InfoPage::WebsiteAsked, this, &TZRVCFGMAIN::OpenWebsite);
        return infoPage_;
    }
}

ConfigPage* TZRVCFGMAIN::EnsurePage(int n) {
    if (Pages[n] != nullptr)
        return Pages[n];
    ConfigPage* page = NewPage(n);
    Pages[n] = page;
    TabControlMain->addWidget(page);
    // What the start did for the first page: the language, the profile, the pictures.
    uiLanguage1->TranslateControls(page);
    page->Retranslate();
    // Showing the profile is no edit of it (the start clears the marks the same way).
    const bool settingsChanged = session_->SettingsChanged();
    const bool reportRateChanged = session_->ReportRateChanged();
    for (ProfilePart part : page->Parts())
        page->RefreshFromProfile(part);
    if (!settingsChanged)
        session_->ClearSettingsChanged();
    if (!reportRateChanged)
        session_->ClearReportRateChanged();
    if (firstPaintReported_)
        SkinPage(n);
    return page;
}

void TZRVCFGMAIN::BuildRemainingPages() {
    for (int n = 0; n < PageCount; ++n)
        EnsurePage(n);
}

InfoPage& TZRVCFGMAIN::Info() {
    EnsurePage(3);
    return *infoPage_;
}

DpiPointerPage& TZRVCFGMAIN::Dpi() {
    EnsurePage(1);
    return *dpiPage_;
}

LightingPage& TZRVCFGMAIN::Lighting() {
    EnsurePage(2);
    return *lightingPage_;
}

void TZRVCFGMAIN::CreateBottomRow() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("RectButton"));
    row->setGeometry(0, ProfileRowTop, ClientWidth, ClientHeight - ProfileRowTop);

    const QFont profileFont(QString::fromUtf8(skin_fonts::Title), 10, QFont::Bold, true);
    static constexpr const char* ProfileNames[ProfileButtonCount] = {
        "BtnProfile1", "BtnProfile2", "BtnProfile3", "BtnProfile4", "BtnProfile5"};
    static constexpr const char* ProfileTexts[ProfileButtonCount] = {
        "PROFILE1", "PROFILE2", "PROFILE3", "PROFILE4", "PROFILE5"};
    const int profileWidth = skin::ProfileButtonSize.width;
    for (int i = 0; i < ProfileButtonCount; ++i) {
        BtnProfiles[i] = AddButton(ProfileNames[i], ProfileTexts[i], row,
                                   QRect(Margin + i * (profileWidth + 8), 0, profileWidth,
                                         skin::ProfileButtonSize.height));
        BtnProfiles[i]->SetKind(skin::ButtonKind::Profile);
        BtnProfiles[i]->SetStaysPressed(true);
        BtnProfiles[i]->setProperty("tag", i);
        BtnProfiles[i]->setFont(profileFont);
    }
    const int okWidth = skin::OkButtonSize.width;
    const int okHeight = skin::OkButtonSize.height;
    BtnRestoreall = AddButton("BtnRestoreall", "RESET ALL", row,
                              QRect(ClientWidth - Margin - okWidth, 0, okWidth, okHeight));

    ProgressBarTime = new QProgressBar(row);
    ProgressBarTime->setObjectName(QStringLiteral("ProgressBarTime"));
    ProgressBarTime->setRange(0, 100);
    ProgressBarTime->setValue(0);
    ProgressBarTime->setTextVisible(false);
    ProgressBarTime->setStyleSheet(skin::TimeBarStyleSheet());
    ProgressBarTime->setGeometry(Margin, 38, ClientWidth - 2 * Margin, 6);
    ProgressBarTime->hide();

    const int bottom = BottomRowTop - ProfileRowTop;
    const int step = okWidth + 10;
    BtnRestor = AddButton("BtnRestor", "RESTORE", row, QRect(Margin, bottom, okWidth, okHeight));
    BtnLoad =
        AddButton("BtnLoad", "LOAD FILE", row, QRect(Margin + step, bottom, okWidth, okHeight));
    BtnSave =
        AddButton("BtnSave", "SAVE AS", row, QRect(Margin + 2 * step, bottom, okWidth, okHeight));
    const int right = ClientWidth - Margin - okWidth;
    BtnOK = AddButton("BtnOK", "OK", row, QRect(right, bottom, okWidth, okHeight));
    BtnCancel =
        AddButton("BtnCancel", "CANCEL", row, QRect(right - step, bottom, okWidth, okHeight));
    BtnApply =
        AddButton("BtnApply", "APPLY", row, QRect(right - 2 * step, bottom, okWidth, okHeight));
}

} // namespace zrv
