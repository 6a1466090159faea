#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/request_environment.h"
#include "ui/browser_page.h"
#include "ui/controls.h"
#include "ui/host_files.h"
#include "ui/worker_pool.h"

namespace qingsun {

// Where a front end writes files: the configured output folder, or else the program's own.
struct OutputPlace {
    std::string configured;     // output.dir; empty when the configuration names none
    std::string programFolder;  // the folder of the program file
};

// What both front ends share: workers, the output folder, file writes and plain reads, the
// hidden popup-menu items, the cut of long column titles, the user's stop of long work, and
// the check of control names. Each host service checks for a stopped worker first, so a
// stopped worker writes nothing.
class ControlsBase : public Controls {
public:
    explicit ControlsBase(OutputPlace output) : output_(std::move(output)) {}

    // What readUrl requests with: the trusted authorities and the hook that keeps the window
    // painting while it waits. It must outlive these controls.
    void setRequestEnvironment(const RequestEnvironment& network) { network_ = &network; }

    // Sends every request made on the interface thread through the one wait (waitBriefly):
    // the window paints while it waits, and the user's stop gives it up at once. Requests of
    // workers are left alone; they end by the worker's stop.
    void routeInterfaceWaits(RequestEnvironment& network);

    // What the browser engine starts with: the program's profile, and trust in what the request
    // routines trust (a page whose chain leads to the configured authority loads).
    BrowserSettings browserSettings() const;
    // Tells the user once that the engine could not be started; the lookups then go on without
    // the page's cookie and show empty results.
    void reportBrowserFailure(const std::string& error);

    WorkerHandle startWorker(std::string name, WorkerRoutine routine) override;
    bool stopWorker(WorkerHandle worker) override;
    std::string programDirectory() override;
    bool createFolder(std::string_view path) override;
    FileWrite writeFile(std::string_view path, const Bytes& bytes) override;
    Bytes readUrl(std::string_view address) override;
    void setMenuItemVisible(std::string_view menu, std::string_view item, bool visible) override;
    std::string listColumnTitle(ControlRef list, int column) override;
    bool stopRequested() override { return userStop_.load(); }
    // Slices of the one wait, so a wait of any length holds input like a request does and ends
    // at the user's stop (or a worker's stop) within one slice.
    bool waitWithEvents(int milliseconds) override;

    // The user's stop of the long work on the interface thread: the front end raises it
    // (Esc, closing the window) and clears it when a handler starts.
    void requestStop() { userStop_ = true; }
    void clearStop() { userStop_ = false; }

    // Begins shutdown: from here no handler runs and no worker starts, and input the front end
    // holds is dropped. Then stops every worker and joins it, running the front end's events
    // (never the user's input) meanwhile so that workers waiting on the interface thread can go
    // on. The composition root calls it before anything the workers use is destroyed; a worker
    // that ignores its stop aborts the program with its name on standard error.
    void endWorkers();
    bool shuttingDown() const { return shuttingDown_.load(); }
    void stopAllWorkers();

    // Waits until every worker has ended; false when the timeout passed first.
    bool waitForWorkers(std::chrono::milliseconds timeout);

protected:
    // Whether the calling thread is the one the handlers run on.
    virtual bool onInterfaceThread() const = 0;

    // Runs the front end's pending events while the base waits for workers; once shutdown has
    // begun the user's input is not among them.
    virtual void pumpEvents() {}
    // The front end's part as shutdown begins: it drops the input it holds and any that comes.
    virtual void dropUserInput() {}

    // The items of a popup menu that are not hidden, in the catalogue's order; throws
    // std::invalid_argument for a menu the catalogue does not have.
    std::vector<std::string> visibleMenuItems(std::string_view menu) const;

    // The title of a list column before the cut to what a list header holds.
    virtual std::string columnTitle(ControlRef list, int column) = 0;

    // The catalogue entry of a control; throws UnknownControl for a name its window lacks.
    static const ControlEntry& entryOf(ControlRef control);

private:
    OutputPlace output_;
    std::mutex outputMutex_;
    bool outputErrorShown_ = false;
    const RequestEnvironment* network_ = nullptr;
    mutable std::mutex menuMutex_;
    std::map<std::pair<std::string, std::string>, bool, std::less<>> hiddenMenuItems_;
    std::atomic<bool> userStop_{false};
    std::atomic<bool> browserFailureShown_{false};
    std::atomic<bool> shuttingDown_{false};
    WorkerPool workers_;
};

}  // namespace qingsun
