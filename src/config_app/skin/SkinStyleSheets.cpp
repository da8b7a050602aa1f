/*
 * Builds the style sheet texts by putting palette colours into fixed templates, so a change in the
 * palette reaches every sheet at its next call.
 */
#include "config_app/skin/SkinStyleSheets.h"

#include "config_app/skin/SkinPalette.h"

#include <QColor>

namespace zrv::skin {

namespace {

// HexRgb drops the alpha byte, so a translucent colour would come out opaque: 0xFFE0261B becomes
// "#e0261b".
QString Rgb(uint32_t argb) {
    return QColor::fromRgba(argb).name(QColor::HexRgb);
}

} // namespace

QString VirtualBadgeStyleSheet() {
    return QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px;"
                          " padding: 2px 8px; font-size: 9pt; font-weight: bold; }")
        .arg(Rgb(Accent));
}

// A place number may occur more than once: %1 to %3 serve both the box and its list, and a single
// arg call fills them all.
QString LanguageBoxStyleSheet() {
    return QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3;"
                          " border-radius: 3px; padding: 2px 8px; }"
                          "QComboBox QAbstractItemView { color: %1; background: %2;"
                          " selection-background-color: %4; border: 1px solid %3; }")
        .arg(Rgb(Text), Rgb(PanelRaised), Rgb(Border), Rgb(Accent));
}

QString TimeBarStyleSheet() {
    return QStringLiteral("QProgressBar { background: %1; border: 1px solid %2;"
                          " border-radius: 3px; }"
                          "QProgressBar::chunk { background: %3; border-radius: 2px; }")
        .arg(Rgb(PanelRaised), Rgb(Border), Rgb(Accent));
}

// The selector matches the text "true" of the property.
QString GroupTitleStyleSheet() {
    return QStringLiteral("QLabel[groupTitle=\"true\"] { color: %1; font-weight: bold; }")
        .arg(Rgb(AccentBright));
}

// Each arg call applies only to the literal before it, so the numbering starts again at %1 in the
// last part. The rules with a property or object name are more specific than the plain QLabel rule
// and therefore win over its colour.
QString InfoPageStyleSheet() {
    // A group's background comes from its rule, and Qt then gives the labels inside it the
    // application's text colour rather than the window's: the labels' colour is named here.
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(Rgb(Text)) +
           GroupTitleStyleSheet() +
           QStringLiteral("QFrame[infoGroup=\"true\"] { background: %1; border: 1px solid %2;"
                          " border-radius: 6px; }"
                          "QLabel[muted=\"true\"] { color: %3; }"
                          "QLabel#lblwebsite { color: %4; text-decoration: underline; }")
               .arg(Rgb(Panel), Rgb(Border), Rgb(TextMuted), Rgb(AccentBright));
}

} // namespace zrv::skin
