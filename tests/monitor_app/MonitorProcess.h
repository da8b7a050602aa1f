// zrvmon as a separate program for end-to-end tests: started on the offscreen platform with
// the debug log on, whose "reading" line says that it reads the mouse.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace zrv::testing {

class MonitorProcess {
public:
    MonitorProcess() = default;
    ~MonitorProcess();
    MonitorProcess(const MonitorProcess&) = delete;
    MonitorProcess& operator=(const MonitorProcess&) = delete;

    // Starts zrvmon with the test's environment changed by `environment`; true once it reads
    // the mouse.
    bool Start(const QProcessEnvironment& environment);
    // Waits until the debug log holds `text`.
    bool LogContains(const QString& text);
    // What it printed so far (reads what has arrived, without waiting).
    const QString& Log();
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    QString log_;
};

} // namespace zrv::testing
