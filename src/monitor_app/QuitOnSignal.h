// Ends the Qt event loop cleanly on SIGTERM and SIGINT, so the program leaves through its
// normal end (its socket removed, reading stopped) instead of dying in the middle.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zrv {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process. The previous handlers come back with
    // its end.
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    bool installed() const { return notifier_ != nullptr; }

private:
    void SignalArrived();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zrv
