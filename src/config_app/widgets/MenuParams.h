// TMenuParams: the look of a popup menu level (fills, fonts, sizes, margins).
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QString>

namespace zrv {

struct TMenuParams {
    // Qt::NoBrush stands for a fill whose style is "none": nothing is painted.
    QBrush BGFill{QColor::fromRgba(0xFF000000)};
    QBrush ItemNormalFill{QColor::fromRgba(0xFF000000)};
    QBrush ItemOverFill{QColor::fromRgba(0xFF000000)};
    QBrush ItemDownFill{QColor::fromRgba(0xFF000000)};
    QBrush ItemCheckFill{QColor::fromRgba(0xFF000000)};
    QBrush ItemExtenderFill{QColor::fromRgba(0xFF000000)};
    QImage ItemCheckImage;
    QBrush ItemFontFill{QColor::fromRgba(0xFF000000)};
    QFont ItemFont;
    double ItemHeight = 30;
    double ItemWidth = 0;
    bool ItemShowCheck = true;
    bool ItemAutoSize = true;
    bool MenuShowCheckbox = false;
    bool MenuShowSelectedState = true;
    bool MenuShowSelectedCheckMark = true;
    QImage BGImage;
    QMargins BGMargins{0, 0, 0, 0};
    QString BGResource;
    double CustomHeight = 0;
    double CustomWidth = 0;
    QMargins MenuTextPadding{3, 1, 3, 1};
    Qt::CursorShape ItemCursor = Qt::ArrowCursor;
};

// The look of the main window's button-assignment menu.
TMenuParams AssignmentMenuParams();

} // namespace zrv
