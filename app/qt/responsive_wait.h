#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;

namespace qingsun {

// What a handler on the interface thread does while it waits for the network: the window
// paints and timers run, but user input waits until the handler returns and is then handed
// on in the order it came. Esc, or closing a window, asks the handler to stop its long work
// (the close itself goes through once the handler has returned).
class ResponsiveWait : public QObject {
public:
    explicit ResponsiveWait(std::function<void()> onStop);
    ~ResponsiveWait() override;

    // Runs painting and timers, holding user input, until `limit` has passed or `stopped` holds
    // (asked every few milliseconds); a limit of 0 runs only what is waiting. Interface thread only.
    void wait(std::chrono::milliseconds limit, const std::function<bool()>& stopped);

    // Hands the held input back to the event loop; the front end calls it when a handler ends.
    void releaseHeldInput();

    // From now on the user's input is dropped, the held input with it: the program is ending and
    // a click must not run a handler into state that is being taken down.
    void dropInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onStop_;
    bool waiting_ = false;
    bool dropping_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace qingsun
