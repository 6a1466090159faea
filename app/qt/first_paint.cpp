/*
 * Runs a callback once, at a window's first paint. A watcher parented to the window filters its
 * events, so it dies unused if the window goes unpainted.
 */
#include "app/qt/first_paint.h"

#include <QEvent>
#include <QWidget>

namespace qingsun {

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Deletion waits for the event loop, so then_ is still alive for the call below.
            deleteLater();
            then_();
        }
        // False lets the paint reach the window.
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void onFirstPaint(QWidget* window, std::function<void()> then) { new FirstPaintWatch(window, std::move(then)); }

}  // namespace qingsun
