// TuiMenuBox: the popup window of one open menu level. It shows one row per visible item,
// marks the hovered, pressed and selected rows, opens sub-levels on hover and reports a
// choice to its menu when the mouse button is released over an item.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace zrv {

class TuiMenuEx;
class TuiMenuItemsEx;
struct TMenuParams;

// What one row shows, copied from its item when the level is shown.
struct TuiMenuBoxItem {
    int Index = -1; // the item's index in its level
    QString Text;   // the translated caption
    bool IsExtender = false;
    bool IsChecked = false;
    bool IsSelected = false;
    bool Enabled = true;
    uint32_t ItemID = 0;
    int Top = 0;
    int Height = 0;
};

class TuiMenuBox : public QWidget {
    Q_OBJECT
public:
    TuiMenuBox(TuiMenuItemsEx& level, QWidget* host);
    ~TuiMenuBox() override;

    // Copies the items' state into the rows and picks the selected row (step 3 of a show).
    void Rebuild();
    // Row heights from the level's parameters (step 1 of a show); answers the total.
    int LayoutRows(int itemHeight);

    TuiMenuItemsEx& Level() const { return FLevel; }
    const std::vector<TuiMenuBoxItem>& Rows() const { return FRows; }
    // The row shown as the current choice, -1 for none.
    int SelectedRow() const { return FSelectedRow; }
    int HotRow() const { return FHotRow; }
    QRect RowRect(int row) const;
    int RowAt(const QPoint& position) const;

    // Mouse handling in this box's coordinates (also reached by forwarding from a sub-level).
    void HandleMove(const QPoint& position);
    void HandlePress(const QPoint& position);
    void HandleRelease(const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const TMenuParams& ParamsInForce() const;
    bool CustomLook() const;
    void SelectRow(int row);
    void SelectByLetter(const QString& letter);
    void PaintRow(QPainter& painter, int row);
    void PaintBuiltInBackground(QPainter& painter);
    // Passes a mouse event that fell outside this box to the open box under it.
    TuiMenuBox* BoxUnder(const QPoint& globalPosition) const;

    TuiMenuItemsEx& FLevel;
    std::vector<TuiMenuBoxItem> FRows;
    int FSelectedRow = -1;
    int FHotRow = -1;
    int FDownRow = -1;
    int FBaseItemHeight = 40;
    bool FDestroying = false;
};

} // namespace zrv
