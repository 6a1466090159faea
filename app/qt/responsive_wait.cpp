#include "app/qt/responsive_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace qingsun {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return true;
    default:
        return false;
    }
}

bool isTopLevel(QObject* object) {
    if (object->isWindowType()) return true;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow();
}

}  // namespace

ResponsiveWait::ResponsiveWait(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    QCoreApplication::instance()->installEventFilter(this);
}

ResponsiveWait::~ResponsiveWait() = default;

std::function<void()> ResponsiveWait::hook() {
    return [this] {
        if (QThread::currentThread() == thread()) pump();
    };
}

void ResponsiveWait::pump() {
    // A nested wait (a request made while another one's hook runs) shares the outer one.
    if (waiting_) return;
    waiting_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    waiting_ = false;
}

bool ResponsiveWait::eventFilter(QObject* watched, QEvent* event) {
    if (!waiting_) return false;
    const QEvent::Type type = event->type();
    const bool close = type == QEvent::Close && isTopLevel(watched);
    if (!close && !isUserInput(type)) return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        onStop_();
        return true;
    }
    if (close) onStop_();
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

void ResponsiveWait::releaseHeldInput() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& [receiver, event] : held)
        if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

}  // namespace qingsun
