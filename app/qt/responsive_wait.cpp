/*
 * Keeps user input back while a handler on the interface thread waits. The constructor installs an
 * event filter on the whole application. wait runs a nested event loop that ends when a
 * single-shot timer fires or when a repeating check finds stopped() true. While waiting_ is set,
 * eventFilter swallows input events into held_ and calls onStop_ for Esc or for closing a
 * top-level window. releaseHeldInput reposts the held events, and after dropInput every input
 * event is swallowed and nothing is reposted.
 */
#include "app/qt/responsive_wait.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qingsun {

namespace {

// How often the nested loop asks stopped(), so a stop is noticed roughly this long after it
// happens.
constexpr std::chrono::milliseconds kStopLookInterval(15);

// Event types that count as user input. Everything else, painting and timers included, passes the
// filter during a wait.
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

// True for QWindow objects and for widgets that are windows, so a Close sent to a child widget
// does not count as closing a window.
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

void ResponsiveWait::wait(std::chrono::milliseconds limit, const std::function<bool()>& stopped) {
    // A nested wait (a timer's work that waits inside another wait) goes on holding input.
    const bool outer = !waiting_;
    // Only the outermost call clears waiting_ when it ends. If a nested wait cleared it on return,
    // input would reach the window while the outer wait is still running.
    waiting_ = true;
    // A limit of zero or less makes one pass over pending events and never asks stopped().
    if (limit <= std::chrono::milliseconds(0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (!stopped()) {
        // Qt's timers count in int milliseconds; a longer wait is the caller's loop of slices.
        const auto bounded = std::min<std::chrono::milliseconds>(limit, std::chrono::milliseconds(INT_MAX));
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The stop may come from Esc, a closed window or the program itself; a short look
        // catches each of them.
        QTimer look;
        // The look timer repeats, unlike end, so stopped() is asked every 15 ms until one of the
        // two timers quits the loop.
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (stopped()) loop.quit();
        });
        end.start(bounded);
        look.start(kStopLookInterval);
        loop.exec();
    }
    if (outer) waiting_ = false;
}

bool ResponsiveWait::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // While dropping, input is consumed whether or not a wait is running, and every other event
    // passes.
    if (dropping_) return isUserInput(type);
    if (!waiting_) return false;
    const bool close = type == QEvent::Close && isTopLevel(watched);
    if (!close && !isUserInput(type)) return false;
    // Esc only asks the handler to stop and is consumed, so it is not held and never reaches the
    // window afterwards.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        onStop_();
        return true;
    }
    // A close asks the handler to stop and is also held, so the window closes only when held input
    // is released. The original event is consumed here, so a clone is what gets kept.
    if (close) onStop_();
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

void ResponsiveWait::releaseHeldInput() {
    // The list is moved out before posting. After dropInput the held events are freed here and not
    // posted, and QPointer skips any receiver destroyed during the wait.
    auto held = std::move(held_);
    held_.clear();
    if (dropping_) return;
    for (auto& [receiver, event] : held)
        if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

void ResponsiveWait::dropInput() {
    dropping_ = true;
    held_.clear();
}

}  // namespace qingsun
