/*
 * Shows one level of a menu as a popup and turns mouse and keys into hovering, selecting and
 * choosing. Rebuild copies the level's visible items into rows and LayoutRows places them; hit
 * tests and painting then work from those rows, so Rebuild must run again when the items change.
 * Opening sub-levels, choosing and closing many levels go through the root menu, which also finds
 * the box under the mouse when an event belongs to another level.
 */
#include "config_app/widgets/MenuBox.h"

#include "config_app/skin/SkinPalette.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/MenuItems.h"
#include "i18n/qt/QtTranslate.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zrv {

namespace {

constexpr int CheckAreaWidth = 16;
constexpr int ExtenderWidth = 14;

// Object mode measures the gradient in fractions of the painted shape, so one brush fits a row of
// any width. The mask keeps the accent's colour and limits its alpha: an opaque FF becomes 30, 48
// of 255, so both ends fade.
QBrush BuiltInOverFill() {
    QLinearGradient gradient(0, 0.5, 1, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor::fromRgba(skin::Accent & 0x30FFFFFF));
    gradient.setColorAt(0.5, QColor::fromRgba(skin::AccentDark));
    gradient.setColorAt(1, QColor::fromRgba(skin::Accent & 0x30FFFFFF));
    return gradient;
}

} // namespace

TuiMenuBox::TuiMenuBox(TuiMenuItemsEx& level, QWidget* host)
    : QWidget(host, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FLevel(level) {
    setObjectName(QStringLiteral("uiMenuBox"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is held, and no row would light up under
    // a hovering mouse.
    setMouseTracking(true);
    resize(100, 0);
}

TuiMenuBox::~TuiMenuBox() {
    // From here on hideEvent no longer reports to the root menu.
    FDestroying = true;
}

bool TuiMenuBox::CustomLook() const {
    return FLevel.RootMenu()->UseCustomMenuParams;
}

const TMenuParams& TuiMenuBox::ParamsInForce() const {
    return FLevel.RootMenu()->ParamsInForce(FLevel);
}

// Hidden items get no row, so row numbers and item indexes differ: with item 1 of 0, 1, 2 hidden,
// row 1 has Index 2. Code that goes from a row back to the level must use Index.
void TuiMenuBox::Rebuild() {
    FRows.clear();
    for (int i = 0; i < FLevel.Count(); ++i) {
        const TuiMenuItemEx& item = FLevel[i];
        if (!item.Visible) {
            continue;
        }
        TuiMenuBoxItem row;
        row.Index = i;
        row.Text = translateQ(item.Caption);
        row.IsExtender = item.HasSubItems();
        row.IsChecked = item.Checked;
        row.IsSelected = item.IsSelected;
        row.Enabled = item.Enabled;
        row.ItemID = item.ItemID();
        FRows.push_back(row);
    }
    // The row of the shared current choice; else the level's own index.
    FSelectedRow = -1;
    const int64_t selectedId = TuiMenuEx::SelectedMenuID();
    // The first match ends both loops. The IDs are compared as 64-bit signed values, so a negative
    // selected ID matches no row.
    for (size_t r = 0; r < FRows.size() && FSelectedRow < 0; ++r) {
        if (static_cast<int64_t>(FRows[r].ItemID) == selectedId) {
            FSelectedRow = static_cast<int>(r);
        }
    }
    for (size_t r = 0; r < FRows.size() && FSelectedRow < 0; ++r) {
        if (FRows[r].Index == FLevel.ItemIndex) {
            FSelectedRow = static_cast<int>(r);
        }
    }
    // A row with a sub-level opens that level; it is never left as the choice.
    if (FSelectedRow >= 0 && FRows[static_cast<size_t>(FSelectedRow)].IsExtender) {
        FSelectedRow = -1;
    }
    FHotRow = -1;
    FDownRow = -1;
    LayoutRows(FBaseItemHeight);
    update();
}

// Stacks the rows from the top margin down and returns their summed height without margins. With a
// top margin of 5 and heights 20, 20 and 30, the tops are 5, 25 and 45 and the result is 70. The
// height passed in is kept for the next Rebuild.
int TuiMenuBox::LayoutRows(int itemHeight) {
    FBaseItemHeight = itemHeight;
    int top = CustomLook() ? FLevel.RootMenu()->Parameters().BGMargins.top() : 0;
    const int start = top;
    for (TuiMenuBoxItem& row : FRows) {
        const double own = FLevel[row.Index].ItemHeight;
        row.Top = top;
        // An item's own height wins unless it is 0; its fraction is dropped, so 22.8 gives 22.
        row.Height = own != 0 ? static_cast<int>(own) : itemHeight;
        top += row.Height;
    }
    return top - start;
}

QRect TuiMenuBox::RowRect(int row) const {
    if (row < 0 || row >= static_cast<int>(FRows.size())) {
        return {};
    }
    // The margins must be those LayoutRows started from, or the rows' sides and tops would follow
    // different settings. In the built-in look a box 100 wide has rows from x 2, 96 wide.
    const QMargins margins =
        CustomLook() ? FLevel.RootMenu()->Parameters().BGMargins : QMargins(2, 0, 2, 0);
    const TuiMenuBoxItem& r = FRows[static_cast<size_t>(row)];
    return {margins.left(), r.Top, width() - margins.left() - margins.right(), r.Height};
}

int TuiMenuBox::RowAt(const QPoint& position) const {
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
        if (RowRect(row).contains(position)) {
            return row;
        }
    }
    // Margins and the space below the last row belong to no row.
    return -1;
}

TuiMenuBox* TuiMenuBox::BoxUnder(const QPoint& globalPosition) const {
    TuiMenuBox* box = FLevel.RootMenu()->OpenBoxAt(globalPosition);
    return box == this ? nullptr : box;
}

void TuiMenuBox::HandleMove(const QPoint& position) {
    const int row = RowAt(position);
    // Moves within one row end here; otherwise each of them would close the row's open sub-level
    // and open it again.
    if (row == FHotRow) {
        return;
    }
    FHotRow = row;
    update();
    // Over a margin the highlight goes, but an open sub-level stays.
    if (row < 0) {
        return;
    }
    TuiMenuEx* menu = FLevel.RootMenu();
    // What an earlier row opened is closed before this row opens its own level.
    menu->CloseLevelsBelow(FLevel);
    const TuiMenuBoxItem& item = FRows[static_cast<size_t>(row)];
    if (item.IsExtender && item.Enabled) {
        menu->OpenSubLevel(*this, row);
    } else {
        // A row without a sub-level to open brings the keyboard back to this box.
        activateWindow();
        setFocus(Qt::MouseFocusReason);
    }
}

void TuiMenuBox::HandlePress(const QPoint& position) {
    FDownRow = RowAt(position);
    update();
}

void TuiMenuBox::HandleRelease(const QPoint& position) {
    const int row = RowAt(position);
    // Kept before the reset, because ChooseItem is told whether the press began on the same row:
    // pressed on row 2 and released on row 3, it gets false.
    const int pressedRow = FDownRow;
    FDownRow = -1;
    update();
    if (row < 0) {
        return;
    }
    const TuiMenuBoxItem& item = FRows[static_cast<size_t>(row)];
    // Releasing on a disabled row or one with a sub-level chooses nothing and leaves the menu
    // open.
    if (item.IsExtender || !item.Enabled) {
        return;
    }
    FLevel.RootMenu()->ChooseItem(*this, row, pressedRow == row);
}

// Qt sends the mouse to the active popup even when it is over another window, so a position
// outside this box is offered to the other open levels, translated into their coordinates. The
// Handle methods are called directly and do not forward again.
void TuiMenuBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (rect().contains(position)) {
        HandleMove(position);
    } else if (TuiMenuBox* box = BoxUnder(event->globalPosition().toPoint())) {
        box->HandleMove(box->mapFromGlobal(event->globalPosition().toPoint()));
    }
}

void TuiMenuBox::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (rect().contains(position)) {
        HandlePress(position);
    } else if (TuiMenuBox* box = BoxUnder(event->globalPosition().toPoint())) {
        box->HandlePress(box->mapFromGlobal(event->globalPosition().toPoint()));
    } else {
        // A press outside every level of the menu dismisses it.
        FLevel.RootMenu()->CloseAll();
    }
}

void TuiMenuBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (rect().contains(position)) {
        HandleRelease(position);
    } else if (TuiMenuBox* box = BoxUnder(event->globalPosition().toPoint())) {
        box->HandleRelease(box->mapFromGlobal(event->globalPosition().toPoint()));
    }
}

void TuiMenuBox::SelectRow(int row) {
    // With no rows the upper bound below would be -1, and clamp needs bounds in order.
    if (FRows.empty()) {
        return;
    }
    // The ends hold and do not wrap: with 5 rows, a step down from row 4 asks for 5 and gets 4.
    // The level is given the item's index, not the row, which is how Rebuild finds the choice
    // again.
    FSelectedRow = std::clamp(row, 0, static_cast<int>(FRows.size()) - 1);
    FLevel.ItemIndex = FRows[static_cast<size_t>(FSelectedRow)].Index;
    update();
}

// The search starts at the top each time, in the translated captions, so repeating a letter stays
// on its first match.
void TuiMenuBox::SelectByLetter(const QString& letter) {
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
        if (FRows[static_cast<size_t>(row)].Text.startsWith(letter, Qt::CaseInsensitive)) {
            SelectRow(row);
            return;
        }
    }
}

void TuiMenuBox::keyPressEvent(QKeyEvent* event) {
    const int last = static_cast<int>(FRows.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Deeper levels close first, then this one; its parent is not closed here.
        FLevel.RootMenu()->CloseLevelsBelow(FLevel);
        close();
        break;
    case Qt::Key_Home:
        SelectRow(0);
        break;
    case Qt::Key_End:
        SelectRow(last);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        // With nothing selected, a step in either direction starts at row 0.
        SelectRow(FSelectedRow < 0 ? 0 : FSelectedRow - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        SelectRow(FSelectedRow < 0 ? 0 : FSelectedRow + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break; // Enter does not choose.
    default:
        // Control characters, such as the one Tab produces, also arrive as text and are kept out
        // of the search.
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            SelectByLetter(event->text().left(1));
        }
        break;
    }
    // Accepted even when unused, so that no key travels on to the parent widget.
    event->accept();
}

void TuiMenuBox::leaveEvent(QEvent*) {
    // The row whose sub-level is open stays marked while the mouse is in that sub-level.
    if (FHotRow >= 0 && !FRows[static_cast<size_t>(FHotRow)].IsExtender) {
        FHotRow = -1;
        update();
    }
}

void TuiMenuBox::hideEvent(QHideEvent*) {
    // A box shown again starts without old marks, and a press cut short by hiding is forgotten.
    FHotRow = -1;
    FDownRow = -1;
    if (!FDestroying) {
        FLevel.RootMenu()->LevelClosed(FLevel);
    }
}

void TuiMenuBox::PaintBuiltInBackground(QPainter& painter) {
    // Half a pixel inwards, a pen one pixel wide covers whole pixels and is not cut off at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(skin::Border), 1));
    painter.setBrush(QColor::fromRgba(skin::Panel & 0xF5FFFFFF));
    painter.drawRoundedRect(r, 3, 3);
    painter.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 2),
                     QColor::fromRgba(skin::Accent));
}

void TuiMenuBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (CustomLook()) {
        const TMenuParams& params = ParamsInForce();
        // The image goes over the fill, stretched to the box. With neither set, the translucent
        // window shows what lies behind it.
        if (params.BGFill.style() != Qt::NoBrush) {
            painter.fillRect(rect(), params.BGFill);
        }
        if (!params.BGImage.isNull()) {
            painter.drawImage(rect(), params.BGImage);
        }
    } else {
        PaintBuiltInBackground(painter);
    }
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
        PaintRow(painter, row);
    }
}

void TuiMenuBox::PaintRow(QPainter& painter, int row) {
    const TuiMenuBoxItem& item = FRows[static_cast<size_t>(row)];
    const QRect area = RowRect(row);
    const bool custom = CustomLook();
    // Read in both looks: the built-in one takes its colours and padding elsewhere but still
    // follows the three flags for the selected state, the check box and the selected check mark.
    const TMenuParams& params = ParamsInForce();
    const bool selected = row == FSelectedRow;

    QBrush fill = custom ? params.ItemNormalFill : QBrush(Qt::NoBrush);
    // A disabled row never lights up. The pressed fill needs the row to be hot as well, so
    // dragging off the pressed row removes it.
    if (item.Enabled && row == FHotRow) {
        const bool down = row == FDownRow;
        fill = custom ? (down ? params.ItemDownFill : params.ItemOverFill)
                      : (down ? QBrush(QColor::fromRgba(skin::Accent)) : BuiltInOverFill());
    }
    if (fill.style() != Qt::NoBrush) {
        painter.fillRect(area, fill);
    }
    const QBrush checkFill = custom ? params.ItemCheckFill : QBrush(QColor::fromRgba(skin::Accent));
    if (selected && params.MenuShowSelectedState) {
        QColor tint = checkFill.color();
        // The tint is thin enough for the hover fill to show through; the bar at the left edge, 2
        // pixels wide, keeps the full check fill.
        tint.setAlpha(55);
        painter.fillRect(area, tint);
        painter.fillRect(QRect(area.left(), area.top() + 2, 2, area.height() - 4), checkFill);
    }

    const QMargins padding = custom ? params.MenuTextPadding : QMargins(8, 1, 3, 1);
    // Without a check column the mark sits in the text's left padding: a padding of 20 gives it 16
    // pixels, and a small one still gives it 10.
    QRect checkArea(area.left() + 2, area.top(), std::max(10, padding.left() - 4), area.height());
    int textLeft = area.left() + padding.left();
    if (params.ItemShowCheck) {
        checkArea = QRect(textLeft, area.top(), CheckAreaWidth, area.height());
        const QRectF box(checkArea.left(), checkArea.center().y() - 6, 12, 12);
        painter.setPen(QPen(checkFill.color(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        // The column and its gap move the text 20 pixels: with the built-in padding, from 8 to 28
        // past the row's left edge.
        textLeft += CheckAreaWidth + 4;
    }
    // A checked item shows its mark whatever the flags say; a selected one only when the
    // parameters ask for it.
    const bool showMark =
        item.IsChecked || ((selected || item.IsSelected) && params.MenuShowSelectedCheckMark);
    if (showMark) {
        const double side = std::min<double>(checkArea.width(), 10);
        const QRectF markBox(checkArea.center().x() - side / 2, checkArea.center().y() - side / 2,
                             side, side);
        if (custom && !params.ItemCheckImage.isNull()) {
            painter.drawImage(markBox, params.ItemCheckImage);
        } else {
            QPainterPath tick;
            tick.moveTo(markBox.left(), markBox.top() + side * 0.55);
            tick.lineTo(markBox.left() + side * 0.38, markBox.bottom() - side * 0.1);
            tick.lineTo(markBox.right(), markBox.top() + side * 0.1);
            painter.setPen(QPen(checkFill, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
    }

    // Room for the arrow is kept in rows without one too, so captions are cut at the same column.
    // For a built-in row from x 2 to 97 without a check column, the text starts at 10 and has 97 -
    // 3 - 14 - 10 = 70 pixels.
    const QRect textArea(textLeft, area.top() + padding.top(),
                         area.right() - padding.right() - ExtenderWidth - textLeft,
                         area.height() - padding.top() - padding.bottom());
    const QFont font = FLevel.RootMenu()->TextFont(FLevel);
    painter.setFont(font);
    QBrush textFill = custom ? params.ItemFontFill : FLevel.ItemDefaultFontFill;
    // A pen made from the brush lets a gradient or a texture fill the letters; a disabled row gets
    // a plain, half-transparent colour instead.
    QPen textPen(textFill, 1);
    if (!item.Enabled) {
        QColor muted = textFill.color();
        muted.setAlpha(110);
        textPen = QPen(muted);
    }
    painter.setPen(textPen);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(item.Text, Qt::ElideRight, textArea.width()));

    if (item.IsExtender) {
        const QBrush arrowFill =
            custom ? params.ItemExtenderFill : QBrush(QColor::fromRgba(skin::Text));
        // The middle of the strip kept free of text: in that same row, 97 - 3 - 7 = 87.
        const double cx = area.right() - padding.right() - ExtenderWidth / 2.0;
        const double cy = area.center().y() + 0.5;
        QPainterPath arrow;
        arrow.moveTo(cx - 2.5, cy - 4.5);
        arrow.lineTo(cx + 3, cy);
        arrow.lineTo(cx - 2.5, cy + 4.5);
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(arrowFill);
        painter.drawPath(arrow);
    }
}

} // namespace zrv
