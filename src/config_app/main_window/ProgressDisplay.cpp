#include "config_app/main_window/ProgressDisplay.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>

namespace zrv {

ProgressDisplay::ProgressDisplay(QProgressBar& bar, QObject* parent)
    : QObject(parent), ProgressBarTime(bar), TimerProcess(new QTimer(this)) {
    TimerProcess->setObjectName(QStringLiteral("TimerProcess"));
    TimerProcess->setInterval(QuickIntervalMs);
    connect(TimerProcess, &QTimer::timeout, this, &ProgressDisplay::Tick);
}

void ProgressDisplay::Start(int intervalMs) {
    TimerProcess->stop();
    TimerProcess->setInterval(intervalMs);
    TimerProcess->start();
    ProgressBarTime.show();
}

void ProgressDisplay::Tick() {
    if (ProgressBarTime.value() == 90) {
        // The last stretch waits a second, so the bar does not vanish before the mouse has
        // taken the new settings.
        TimerProcess->start(SlowIntervalMs);
        ProgressBarTime.setValue(91);
    } else {
        // The bar refuses values beyond its maximum, so the end is decided on the sum.
        const int next = ProgressBarTime.value() + 10;
        if (next >= 100) {
            TimerProcess->stop();
            ProgressBarTime.hide();
            ProgressBarTime.setValue(0);
        } else {
            ProgressBarTime.setValue(next);
        }
    }
    QCoreApplication::processEvents();
}

bool ProgressDisplay::Running() const {
    return TimerProcess->isActive();
}

} // namespace zrv
