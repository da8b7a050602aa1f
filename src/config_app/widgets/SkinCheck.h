// Check boxes and radio buttons with the built-in skin look: a box or circle on the left and
// the caption beside it. Radios exclude each other by group name within one window.
#pragma once

#include <QAbstractButton>

namespace zrv {

class TSkinCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSkinCheckBox(const QString& objectName, const QString& text = {},
                           QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void PaintIndicator(QPainter& painter, const QRectF& box);
};

class TSkinRadioButton : public TSkinCheckBox {
    Q_OBJECT
public:
    TSkinRadioButton(const QString& objectName, const QString& text, const QString& groupName,
                     QWidget* parent = nullptr);
    const QString& GroupName() const { return FGroupName; }

protected:
    void PaintIndicator(QPainter& painter, const QRectF& box) override;
    void nextCheckState() override;

private:
    void ReleaseOthersOfGroup();

    QString FGroupName;
};

} // namespace zrv
