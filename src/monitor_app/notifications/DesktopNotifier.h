// One desktop notification through the freedesktop notification service on the session
// bus, replaced by each later one instead of stacking up. Every call is asynchronous: with
// no session bus or no notification service nothing is shown and nothing waits. The bus is
// reached only when the first notice is shown.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QDBusPendingCallWatcher;

namespace zrv {

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr int ExpireMs = 3000;

    explicit DesktopNotifier(QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // Shows `text`, replacing the notice shown before. While the service has not yet
    // answered the previous call, only the newest text is kept and sent after that answer,
    // so the notice is replaced rather than doubled.
    void Show(const QString& text);

    // The id the service gave the current notice (0: none yet).
    uint32_t NoticeId() const { return noticeId_; }

signals:
    // The service answered a call (or the call failed: `shown` false); for tests.
    void answered(bool shown);

private:
    bool Connect();
    void Send(const QString& text);
    void TakeAnswer(QDBusPendingCallWatcher* watcher);

    bool connected_ = false;
    uint32_t noticeId_ = 0;
    bool callInFlight_ = false;
    QString waitingText_;
};

} // namespace zrv
