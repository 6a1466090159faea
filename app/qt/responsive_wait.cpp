#include "app/qt/responsive_wait.h"

#include <QCoreApplication>
#include <QThread>

namespace qingsun {

std::function<void()> paintWhileWaiting() {
    return [] {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

}  // namespace qingsun
