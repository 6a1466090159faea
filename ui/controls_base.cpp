/*
 * Carries out, for both front ends, the services that need no widget toolkit: workers go to a
 * WorkerPool, file writes to writeFileAtomically, reads to readUrl with the request environment
 * when one is set, and the output folder to chooseOutputFolder. Hidden menu items live in a map
 * guarded by menuMutex_, and visibleMenuItems reads them back in the catalogue's order. Timed
 * waits and requests on the interface thread all come down to waitBriefly, which the front end
 * supplies, so painting and the user's stop work alike for both.
 */
#include "ui/controls_base.h"

#include <algorithm>
#include <stdexcept>

#include "net/read_url.h"
#include "net/trust_store.h"
#include "net/worker_stop.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// A list header holds at most this many bytes of a column title.
constexpr std::size_t kColumnTitleLimit = 1023;

}  // namespace

WorkerHandle ControlsBase::startWorker(std::string name, WorkerRoutine routine) {
    return workers_.start(std::move(name), std::move(routine));
}

bool ControlsBase::stopWorker(WorkerHandle worker) { return workers_.stop(worker); }

void ControlsBase::endWorkers() {
    // The exchange lets only the first call drop the user's input; the pump handed to shutDown
    // then runs events while the workers are joined.
    if (!shuttingDown_.exchange(true)) dropUserInput();
    workers_.shutDown([this] { pumpEvents(); });
}

void ControlsBase::stopAllWorkers() { workers_.stopAll(); }

bool ControlsBase::waitForWorkers(std::chrono::milliseconds timeout) {
    return workers_.waitAll(timeout, [this] { pumpEvents(); });
}

void ControlsBase::routeInterfaceWaits(RequestEnvironment& network) {
    network.whileWaiting = [this] {
        // Only the interface thread pumps events; a worker's request waits without touching the
        // window, and a zero wait just runs what is waiting.
        if (onInterfaceThread()) waitBriefly(std::chrono::milliseconds(0));
    };
    network.cancelled = [this] { return onInterfaceThread() && stopRequested(); };
}

bool ControlsBase::waitWithEvents(int milliseconds) {
    // A zero or negative wait returns at once and runs no events.
    if (milliseconds <= 0) return true;
    using Clock = std::chrono::steady_clock;
    // Reckoned on the steady clock in 64 bits, so the longest int wait cannot overflow; it ends
    // once more than the given time has passed.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    constexpr std::chrono::milliseconds kSlice(100);
    for (Clock::time_point now = Clock::now(); now <= end; now = Clock::now()) {
        // The added millisecond keeps the last slice from being zero, which would only run pending
        // events: with 0.4 ms left, the floor gives 0 and the slice becomes 1 ms; with 250 ms
        // left, the slice is 100 ms.
        const auto left = std::chrono::floor<std::chrono::milliseconds>(end - now) + std::chrono::milliseconds(1);
        if (!waitBriefly(std::min(left, kSlice))) return false;
    }
    return true;
}

BrowserSettings ControlsBase::browserSettings() const {
    BrowserSettings settings;
    if (network_ && network_->trust)
        settings.trustsCertificate = [trust = network_->trust](const std::vector<std::string>& chain, std::string_view host) {
            return trust->verifiesChain(chain, host);
        };
    return settings;
}

void ControlsBase::reportBrowserFailure(const std::string& error) {
    // Said once: every later lookup would only repeat it.
    if (browserFailureShown_.exchange(true)) return;
    showMessage("网页浏览组件无法启动：" + error, "运行错误", MessageIcon::Error);
}

std::string ControlsBase::programDirectory() {
    std::unique_lock lock(outputMutex_);
    const OutputFolder folder = chooseOutputFolder(output_.configured, output_.programFolder);
    if (!folder.error.empty() && !outputErrorShown_) {
        // Told once; later writes into the folder fail with messages of their own.
        outputErrorShown_ = true;
        // The lock is released before the message box, so other callers are not held while it is
        // shown.
        lock.unlock();
        showMessage(folder.error, "运行错误", MessageIcon::Error);
    }
    return folder.path;
}

bool ControlsBase::createFolder(std::string_view path) {
    throwIfWorkerStopped();
    return qingsun::createFolder(path);
}

FileWrite ControlsBase::writeFile(std::string_view path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes);
}

Bytes ControlsBase::readUrl(std::string_view address) {
    return network_ ? qingsun::readUrl(address, *network_) : qingsun::readUrl(address);
}

void ControlsBase::setMenuItemVisible(std::string_view menu, std::string_view item, bool visible) {
    throwIfWorkerStopped();
    std::lock_guard lock(menuMutex_);
    // The map stores "hidden" rather than "visible", so an item never set here counts as visible.
    hiddenMenuItems_[{std::string(menu), std::string(item)}] = !visible;
}

std::vector<std::string> ControlsBase::visibleMenuItems(std::string_view menu) const {
    // The catalogue lookup needs no lock; the mutex guards only the map.
    const MenuEntry* entry = findMenu(menu);
    if (!entry) throw std::invalid_argument("no popup menu " + std::string(menu));
    std::lock_guard lock(menuMutex_);
    std::vector<std::string> items;
    for (std::string_view item : entry->items) {
        auto hidden = hiddenMenuItems_.find(std::pair<std::string, std::string>(menu, item));
        if (hidden == hiddenMenuItems_.end() || !hidden->second) items.emplace_back(item);
    }
    return items;
}

std::string ControlsBase::listColumnTitle(ControlRef list, int column) {
    return truncateUtf8(columnTitle(list, column), kColumnTitleLimit);
}

const ControlEntry& ControlsBase::entryOf(ControlRef control) {
    const ControlEntry* entry = findControl(control.window, control.name);
    if (!entry) throw UnknownControl(control);
    return *entry;
}

}  // namespace qingsun
