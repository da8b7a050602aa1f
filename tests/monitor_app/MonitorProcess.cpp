/*
 * Runs zrvmon as a child process and gathers its stderr in one growing log. Log and LogContains
 * both drain the pipe into that log, so text taken by one is still found by the other.
 */
#include "MonitorProcess.h"

#include "ProgramRunner.h"
#include "QtTestSupport.h"

namespace zrv::testing {

MonitorProcess::~MonitorProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished();
}

bool MonitorProcess::Start(const QProcessEnvironment& environment) {
    QProcessEnvironment full = environment;
    if (!full.contains("QT_QPA_PLATFORM"))
        full.insert("QT_QPA_PLATFORM", "offscreen");
    // Set whatever the caller passed, because the wait below looks for a debug line.
    full.insert("ZRV_DEBUG", "1");
    process_.setProcessEnvironment(full);
    process_.start(QString::fromStdString(BuiltProgram("zrvmon")), QStringList{});
    if (!process_.waitForStarted())
        return false;
    return LogContains("monitor: reading 1 interface(s)") && Running();
}

const QString& MonitorProcess::Log() {
    log_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return log_;
}

bool MonitorProcess::LogContains(const QString& text) {
    // A monitor that ends early also stops the wait; the check after it tells the two outcomes
    // apart.
    return PumpUntil([&] {
               log_ += QString::fromLocal8Bit(process_.readAllStandardError());
               return log_.contains(text) || process_.state() == QProcess::NotRunning;
           }) &&
           log_.contains(text);
}

} // namespace zrv::testing
