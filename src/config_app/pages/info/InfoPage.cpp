/*
 * Lays out a fixed page of four framed groups, two by two, in absolute coordinates, and turns
 * clicks on it into signals. The constructor does all the building through three helpers that
 * create a named child widget, place it and hand it back. After that the page changes nothing by
 * itself: the two OPEN buttons pass their clicks straight on to the page's signals, and clicks on
 * the web address arrive through an event filter. The page opens neither the manual nor the site;
 * whoever connects to the signals has to do that.
 */
#include "config_app/pages/info/InfoPage.h"

#include "config_app/skin/SkinStyleSheets.h"
#include "config_app/widgets/SkinButton.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace zrv {

namespace {

constexpr int GroupWidth = 360;
constexpr int GroupGap = 20;
constexpr int LineHeight = 26;

// The frame belongs to the page and the caption to the frame, so Qt deletes both with the page.
// The caption takes the group's name plus "Title", such as GroupProductTitle.
QFrame* AddGroup(QWidget& page, const char* name, const char* title, const QRect& geometry) {
    auto* group = new QFrame(&page);
    group->setObjectName(QString::fromUtf8(name));
    group->setProperty("infoGroup", true);
    group->setGeometry(geometry);
    auto* caption = new QLabel(QString::fromUtf8(title), group);
    caption->setObjectName(QString::fromUtf8(name) + QStringLiteral("Title"));
    caption->setProperty("groupTitle", true);
    caption->setGeometry(16, 10, geometry.width() - 32, 22);
    return group;
}

// Rows count from 0 and start at 40 + line * 26 inside the group. Row 2 starts at 92 and ends at
// 114, so a group 130 high holds rows 0 to 2, while a row 3 would end at 140 and be cut off.
QLabel* AddLine(QFrame* group, const char* name, const QString& text, int line, int left = 16,
                int width = GroupWidth - 32, bool muted = false) {
    auto* label = new QLabel(text, group);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(left, 40 + line * LineHeight, width, 22);
    label->setProperty("muted", muted);
    return label;
}

// Puts the button at the right end of a row: its left edge is 360 - 16 - 70 = 274, and it ends at
// the same height as the row's label.
TSkinPictureButton* AddOpenButton(QFrame* group, const char* name, int line) {
    auto* button = new TSkinPictureButton(QString::fromUtf8(name), QStringLiteral("OPEN"), group);
    button->setGeometry(GroupWidth - 16 - 70, 38 + line * LineHeight, 70, 24);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

InfoPage::InfoPage(QWidget* parent) : ConfigPage(QStringLiteral("LayoutInfo"), parent) {
    setStyleSheet(skin::InfoPageStyleSheet());
    QWidget& page = *this;
    const int left = 14;
    const int right = left + GroupWidth + GroupGap;
    const int top = 16;

    QFrame* product =
        AddGroup(page, "GroupProduct", "Product Info", QRect(left, top, GroupWidth, 130));
    AddLine(product, "LabelProductName", QString::fromUtf8(ProductName), 0);
    AddLine(product, "LabelProductModel",
            QStringLiteral("Model: %1").arg(QString::fromUtf8(ProductModel)), 1);
    AddLine(product, "LabelProductCategory", QStringLiteral("Category: wired gaming mouse"), 2, 16,
            GroupWidth - 32, true);

    QFrame* version =
        AddGroup(page, "GroupVersion", "Version Info", QRect(right, top, GroupWidth, 130));
    AddLine(version, "LabelHardwareCore", QStringLiteral("Hardware Core:1.00.00"), 0);
    AddLine(version, "LabelSoftwareCore", QStringLiteral("Software Core:1.00.00"), 1);

    QFrame* help =
        AddGroup(page, "GroupHelp", "Help Info", QRect(left, top + 150, GroupWidth, 130));
    AddLine(help, "LabelHelp", QStringLiteral("Help:"), 0, 16, 80);
    AddLine(help, "LabelManual", QStringLiteral("user manual"), 0, 96, 150, true);
    BSBTNOPENMANUAL = AddOpenButton(help, "BSBTNOPENMANUAL", 0);
    AddLine(help, "LabelWebsite", QStringLiteral("Website:"), 1, 16, 80);
    // The width of 248 ends the address at 264, just short of the OPEN button at 274 on the same
    // row.
    lblwebsite = AddLine(help, "lblwebsite", QString::fromUtf8(MakerWebAddress), 2, 16,
                         GroupWidth - 32 - 80, true);
    lblwebsite->setCursor(Qt::PointingHandCursor);
    BSBTNOPENWEBSITE = AddOpenButton(help, "BSBTNOPENWEBSITE", 2);

    QFrame* contact =
        AddGroup(page, "GroupContact", "Contact Info", QRect(right, top + 150, GroupWidth, 130));
    AddLine(contact, "LabelContact1", QStringLiteral("Questions and bug reports:"), 0);
    AddLine(contact, "LabelContact2",
            QString::fromUtf8(MakerWebAddress) + QStringLiteral("/issues"), 1, 16, GroupWidth - 32,
            true);

    connect(BSBTNOPENMANUAL, &QAbstractButton::clicked, this, &InfoPage::ManualAsked);
    connect(BSBTNOPENWEBSITE, &QAbstractButton::clicked, this, &InfoPage::WebsiteAsked);
    // A QLabel has no clicked signal, so the page watches the label's events itself.
    lblwebsite->installEventFilter(this);
}

// Returning true ends the handling of the release, so the label does not see it. All other events
// go to the base class and on to their widget.
bool InfoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblwebsite && event->type() == QEvent::MouseButtonRelease) {
        emit WebsiteAsked();
        return true;
    }
    return ConfigPage::eventFilter(watched, event);
}

} // namespace zrv
