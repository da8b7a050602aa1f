// The progress bar shown while settings are written to the mouse, and its timer
// (TimerProcess): ten quick steps to 90, then one slow step to 91, then one more that ends
// it, hides the bar and puts it back to 0.
#pragma once

#include <QObject>

class QProgressBar;
class QTimer;

namespace zrv {

class ProgressDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int QuickIntervalMs = 100;
    static constexpr int ReportRateIntervalMs = 200;
    static constexpr int SlowIntervalMs = 1000;

    ProgressDisplay(QProgressBar& bar, QObject* parent = nullptr);

    // Shows the bar and starts the steps at `intervalMs`.
    void Start(int intervalMs);
    // One step of the timer (also what a test calls to walk the steps).
    void Tick();
    bool Running() const;
    QTimer& Timer() { return *TimerProcess; }

private:
    QProgressBar& ProgressBarTime;
    QTimer* TimerProcess;
};

} // namespace zrv
