// The pointer and polling controls of the GENERAL page: acceleration, pointer speed, scroll
// speed and double-click speed bars, the polling radios and the test picture that spins on a
// double click. Each control edits the current profile through the editing session.
#pragma once

#include "config_app/session/ProfilePart.h"

#include <QWidget>
#include <array>

namespace zrv {

class EditingSession;
class TImageDataBase;
class TSkinRadioButton;
class TSkinTrackBar;
struct PageServices;

// The test picture: turns by its RotateAngle property.
class SpinningPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal RotateAngle READ RotateAngle WRITE SetRotateAngle)
public:
    explicit SpinningPicture(const QString& objectName, QWidget* parent);
    qreal RotateAngle() const { return angle_; }
    void SetRotateAngle(qreal angle);
    // Spins once (1.2 s); what a double click does.
    void Spin();
    QImage& Picture() { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    qreal angle_ = 0;
    QImage picture_;
};

class PointerPanel : public QWidget {
    Q_OBJECT
public:
    PointerPanel(EditingSession& session, PageServices& services, QWidget* parent);

    void RefreshFromProfile(ProfilePart part);
    void ApplySkin(TImageDataBase& store);

    TSkinTrackBar* Acceleration() const { return accele_; }
    TSkinTrackBar* PointerSpeed() const { return pointSpeed_; }
    TSkinTrackBar* ScrollSpeed() const { return scrollSpeed_; }
    TSkinTrackBar* DoubleClick() const { return doubleClick_; }
    TSkinRadioButton* PollingRadio(int i) const { return polling_[static_cast<size_t>(i)]; }
    SpinningPicture* TestPicture() const { return test_; }

private:
    TSkinTrackBar* AddBar(const char* name, const char* caption, int top, int minimum, int maximum,
                          int frequency);
    void BarChanged(TSkinTrackBar* bar, int value);
    void PollingChecked(int radio);

    EditingSession& session_;
    PageServices& services_;
    TSkinTrackBar* accele_ = nullptr;
    TSkinTrackBar* pointSpeed_ = nullptr;
    TSkinTrackBar* scrollSpeed_ = nullptr;
    TSkinTrackBar* doubleClick_ = nullptr;
    std::array<TSkinRadioButton*, 4> polling_{};
    SpinningPicture* test_ = nullptr;
};

} // namespace zrv
