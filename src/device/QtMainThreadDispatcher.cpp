/*
 * Looks up the application object for each job, so a dispatcher made before QCoreApplication
 * exists still posts later jobs to it.
 */
#include "device/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zrv {

MainThreadDispatcher QtMainThreadDispatcher() {
    return [](std::function<void()> job) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) {
            job();
            return;
        }
        QMetaObject::invokeMethod(application, std::move(job), Qt::QueuedConnection);
    };
}

} // namespace zrv
