// A track bar with the built-in skin look. Vertical bars of the DPI page are "rotated by
// 180 degrees": their minimum is at the bottom. The value moves in steps of `Frequency`.
#pragma once

#include <QAbstractSlider>
#include <QImage>

namespace zrv {

class TSkinTrackBar : public QAbstractSlider {
    Q_OBJECT
public:
    TSkinTrackBar(const QString& objectName, Qt::Orientation orientation,
                  QWidget* parent = nullptr);

    // Steps the value snaps to when the user drags; 0 or 1 means every whole number.
    void SetFrequency(int frequency);
    int Frequency() const { return FFrequency; }
    // The back picture drawn behind the groove (indicator bar); empty draws none.
    QImage& BackPicture() { return FBack; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool MinimumAtFarEnd() const;
    int ValueAt(const QPointF& position) const;
    void MoveTo(const QPointF& position);

    QImage FBack;
    int FFrequency = 1;
    bool FMouseOver = false;
};

} // namespace zrv
