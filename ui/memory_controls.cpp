/*
 * Keeps every window's controls as plain state in maps guarded by one mutex, so tests and the
 * headless driver can act as a user (selectItem, setDate, selectTab, closeWindow) and read back
 * what a user would see (snapshot, takeShownMenu, the clipboard). Locked methods start with
 * enter(), which runs the worker stop check and then locks, and find a control's state through
 * at() by window and name, optionally checking its kind. resetWindow rebuilds a window from its
 * entry table each time it is opened or closed. The browser starter, engine and pages are used off
 * the worker threads and outside the lock, and messages and addresses go out through the sinks.
 */
#include "ui/memory_controls.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "ui/desktop_open.h"
#include "ui/local_time.h"
#include "net/worker_stop.h"

namespace qingsun {

// Every window is built up front so that windows_.at finds a control even in a window never
// opened; only Main starts out open.
InMemoryControls::InMemoryControls(OutputPlace output, Sinks sinks, PictureProbe probe)
    : ControlsBase(std::move(output)), sinks_(std::move(sinks)), probe_(std::move(probe)) {
    for (const auto& window : allWindows()) resetWindow(window.id);
    open_[WindowId::Main] = true;
}

// endWorkers runs while every member is still alive, since members are destroyed only after the
// destructor body.
InMemoryControls::~InMemoryControls() { endWorkers(); }

// Runs under the caller's lock, or from the constructor. Each rebuilt control gets visibility from
// its entry, combo items and list columns from the entry, an empty ListRows with one column per
// column entry, and today at midnight as its date.
void InMemoryControls::resetWindow(WindowId window) {
    WindowState& state = windows_[window];
    state.clear();
    // A date box shows a day: today, from midnight.
    const DateTime today = dateOnly(localNow());
    for (const auto& entry : windowEntry(window).controls) {
        // The pointer to the entry is kept past this loop, so it relies on windowEntry's controls
        // staying where they are.
        ControlState& control = state[std::string(entry.name)];
        control.entry = &entry;
        control.visible = !entry.hidden();
        control.items = comboItems(entry);
        control.columns = listColumns(entry);
        control.listRows = ListRows(control.columns.size());
        control.date = today;
        switch (entry.kind) {
        // Combo boxes start on item 0 unless the entry asks for no initial selection (-1); list
        // views take no text, and every kind other than these three takes the entry's text.
        case ControlKind::ComboBox: control.selection = (entry.flags & kNoInitialSelection) ? -1 : 0; break;
        case ControlKind::TabControl: control.selection = 0; break;
        case ControlKind::ListView: break;
        default: control.text = std::string(entry.text); break;
        }
    }
}

// The stop check comes before the lock, so a stopped worker leaves without waiting on the mutex.
// at() and resetWindow assume this lock is held.
std::unique_lock<std::mutex> InMemoryControls::enter() const {
    throwIfWorkerStopped();
    return std::unique_lock(mutex_);
}

// A name not in the window raises UnknownControl; a given kind that differs raises
// invalid_argument, so the typed setters never write into a control of another kind. With no kind,
// any control matches.
InMemoryControls::ControlState& InMemoryControls::at(ControlRef control, std::optional<ControlKind> kind) {
    auto& state = windows_.at(control.window);
    auto found = state.find(control.name);
    if (found == state.end()) throw UnknownControl(control);
    if (kind && found->second.entry->kind != *kind)
        throw std::invalid_argument(std::string(control.name) + " is not a control of that kind");
    return found->second;
}

// Passes no kind, so only the name is checked.
const InMemoryControls::ControlState& InMemoryControls::at(ControlRef control) const {
    return const_cast<InMemoryControls*>(this)->at(control);
}

// -1 clears the selection; with 3 items, index 2 is taken and 3 is ignored. Other control kinds
// are ignored here rather than rejected.
void InMemoryControls::selectItem(ControlRef control, int index) {
    auto lock = enter();
    ControlState& state = at(control);
    if (state.entry->kind == ControlKind::ComboBox && index >= -1 && index < static_cast<int>(state.items.size()))
        state.selection = index;
}

// Only the day is kept, as resetWindow does for today.
void InMemoryControls::setDate(ControlRef control, DateTime date) {
    auto lock = enter();
    at(control, ControlKind::DateBox).date = dateOnly(date);
}

// The range comes from mainTabs(), not from the tab control's items; out-of-range indexes are
// ignored.
void InMemoryControls::selectTab(int index) {
    auto lock = enter();
    if (index >= 0 && index < static_cast<int>(mainTabs().size()))
        at(mainControl(kTabControl), ControlKind::TabControl).selection = index;
}

// Main cannot be closed. Other windows are reset before being marked closed, so reopening starts
// from the entry defaults.
void InMemoryControls::closeWindow(WindowId window) {
    auto lock = enter();
    if (window == WindowId::Main) return;
    resetWindow(window);
    open_[window] = false;
}

// A window missing from open_ counts as closed.
bool InMemoryControls::windowOpen(WindowId window) const {
    auto lock = enter();
    auto found = open_.find(window);
    return found != open_.end() && found->second;
}

// The copy carries the list cell by cell in rows and an empty listRows with the same column count,
// so it does not hold the list twice.
InMemoryControls::ControlState InMemoryControls::snapshot(ControlRef control) const {
    auto lock = enter();
    ControlState copy = at(control);
    copy.rows = copy.listRows.all();
    copy.listRows = ListRows(copy.columns.size());
    return copy;
}

// exchange leaves lastMenu_ empty, so a second call gives nullopt until popupMenu runs again.
std::optional<InMemoryControls::ShownMenu> InMemoryControls::takeShownMenu() {
    auto lock = enter();
    return std::exchange(lastMenu_, std::nullopt);
}

std::string InMemoryControls::clipboardText() const {
    auto lock = enter();
    return clipboard_;
}

std::optional<int> InMemoryControls::exitRequested() const {
    auto lock = enter();
    return exitCode_;
}

std::string InMemoryControls::getText(ControlRef control) {
    auto lock = enter();
    const ControlState& state = at(control);
    // A combo box reports its selected item's text, or empty at -1; its own text field is not
    // read.
    if (state.entry->kind == ControlKind::ComboBox)
        return state.selection >= 0 ? state.items[state.selection] : std::string();
    return state.text;
}

void InMemoryControls::setText(ControlRef control, std::string_view text) {
    auto lock = enter();
    at(control).text = std::string(text);
}

int InMemoryControls::getSelection(ControlRef control) {
    auto lock = enter();
    return at(control).selection;
}

void InMemoryControls::setVisible(ControlRef control, bool visible) {
    auto lock = enter();
    at(control).visible = visible;
}

DateTime InMemoryControls::getDate(ControlRef control) {
    auto lock = enter();
    return at(control, ControlKind::DateBox).date;
}

// The probe runs before the lock, so decoding large bytes does not hold up other threads; empty
// bytes or no probe store no size.
void InMemoryControls::setPicture(ControlRef control, const Bytes& bytes) {
    std::optional<PictureSize> size;
    if (probe_ && !bytes.empty()) size = probe_(bytes);
    auto lock = enter();
    ControlState& state = at(control, ControlKind::PictureBox);
    state.picture = bytes;
    state.pictureSize = size;
}

Bytes InMemoryControls::getPicture(ControlRef control) {
    auto lock = enter();
    return at(control, ControlKind::PictureBox).picture;
}

void InMemoryControls::setProgressRange(ControlRef control, int maximum) {
    auto lock = enter();
    at(control, ControlKind::ProgressBar).progressMaximum = maximum;
}

void InMemoryControls::setProgressPosition(ControlRef control, int position) {
    auto lock = enter();
    at(control, ControlKind::ProgressBar).progressPosition = position;
}

// Not locked: the starter is used only on the thread that runs the handlers.
void InMemoryControls::setBrowserEngine(BrowserEngineStarter starter) { browserStarter_ = std::move(starter); }

// The address is stored under the lock on every thread; the scope ends before any engine work. On
// the handler thread the first navigation starts the engine, and each control name gets its own
// page, created once and reused.
void InMemoryControls::browserNavigate(ControlRef control, std::string_view url) {
    {
        auto lock = enter();
        at(control, ControlKind::Browser).browserUrl = std::string(url);
    }
    // The engine belongs to the thread that runs the handlers; a worker only sets the address,
    // and must not so much as look at the starter, which that thread may be changing.
    if (onWorkerThread() || !browserStarter_) return;
    auto page = browserPages_.find(control.name);
    if (page == browserPages_.end()) {
        if (!browserEngine_) {
            BrowserEngineStart start = browserStarter_(browserSettings());
            if (!start.engine) {
                // Dropping the starter makes later calls return at the check above, so a failed
                // start is reported once.
                browserStarter_ = nullptr;
                reportBrowserFailure(start.error);
                return;
            }
            browserEngine_ = std::move(start.engine);
        }
        page = browserPages_.emplace(std::string(control.name), browserEngine_->createPage()).first;
    }
    page->second->load(url);
}

// The locked block only checks that the control is a browser. Workers and controls with no page
// yet get an empty string; otherwise awaitDocumentRead waits for the page's answer.
std::string InMemoryControls::browserDocumentProperty(ControlRef control, std::string_view name) {
    {
        auto lock = enter();
        at(control, ControlKind::Browser);
    }
    if (onWorkerThread()) return {};
    auto page = browserPages_.find(control.name);
    if (page == browserPages_.end()) return {};
    const std::shared_ptr<const DocumentRead> read = page->second->startDocumentRead(name);
    return awaitDocumentRead(*this, *read);
}

// The address of the ControlState serves as the handle; 0 for an unknown name, without throwing.
// openWindow and closeWindow rebuild the map, so handles taken before them do not name the new
// state.
std::uintptr_t InMemoryControls::controlHandle(ControlRef control) {
    auto lock = enter();
    auto& state = windows_.at(control.window);
    auto found = state.find(control.name);
    return found == state.end() ? 0 : reinterpret_cast<std::uintptr_t>(&found->second);
}

void InMemoryControls::setChartSetting(ControlRef control, ChartSetting setting, const ChartValue& value) {
    auto lock = enter();
    at(control, ControlKind::LineChart).chart.apply(setting, value);
}

// ListRows::clear also hands back the rows' memory.
void InMemoryControls::listClear(ControlRef list) {
    auto lock = enter();
    ControlState& state = at(list, ControlKind::ListView);
    state.listRows.clear();
    state.currentRow = -1;
}

// A missing, negative or too large position appends: with 3 rows, position 5 gives row 3. The
// current row moves down when a row is inserted at or before it: current 2, insert at 1, current
// 3.
int InMemoryControls::listAddRow(ControlRef list, std::optional<int> position, std::optional<std::string_view> firstCell) {
    auto lock = enter();
    ControlState& state = at(list, ControlKind::ListView);
    int count = static_cast<int>(state.listRows.size());
    int row = (!position || *position < 0 || *position > count) ? count : *position;
    state.listRows.insert(static_cast<std::size_t>(row), firstCell);
    if (state.currentRow >= row) ++state.currentRow;
    return row;
}

void InMemoryControls::listSetCell(ControlRef list, int row, int column, std::string_view text) {
    auto lock = enter();
    ControlState& state = at(list, ControlKind::ListView);
    // Negative values are dropped here because the cast to size_t would make them huge;
    // ListRows::set ignores the other out-of-range cases.
    if (row < 0 || column < 0) return;
    state.listRows.set(static_cast<std::size_t>(row), static_cast<std::size_t>(column), text);
}

std::string InMemoryControls::listGetCell(ControlRef list, int row, int column) {
    auto lock = enter();
    ControlState& state = at(list, ControlKind::ListView);
    if (row < 0 || column < 0) return {};
    // The cell is copied because the view points into rows that other threads may change once the
    // lock is released.
    return std::string(state.listRows.cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
}

int InMemoryControls::listRowCount(ControlRef list) {
    auto lock = enter();
    return static_cast<int>(at(list, ControlKind::ListView).listRows.size());
}

int InMemoryControls::listCurrentRow(ControlRef list) {
    auto lock = enter();
    return at(list, ControlKind::ListView).currentRow;
}

void InMemoryControls::listSelectRow(ControlRef list, int row) {
    auto lock = enter();
    ControlState& state = at(list, ControlKind::ListView);
    // Negative clears the current row; with 2 rows, 5 leaves it unchanged.
    if (row < 0)
        state.currentRow = -1;
    else if (row < static_cast<int>(state.listRows.size()))
        state.currentRow = row;
}

// Nothing scrolls; the lookup still throws for a control that is not a list view.
void InMemoryControls::listEnsureVisible(ControlRef list, int) {
    auto lock = enter();
    at(list, ControlKind::ListView);
}

int InMemoryControls::listColumnCount(ControlRef list) {
    auto lock = enter();
    return static_cast<int>(at(list, ControlKind::ListView).columns.size());
}

std::string InMemoryControls::columnTitle(ControlRef list, int column) {
    auto lock = enter();
    const auto& columns = at(list, ControlKind::ListView).columns;
    // A column out of range gives an empty title.
    if (column < 0 || column >= static_cast<int>(columns.size())) return {};
    return columns[column].title;
}

// The sink runs without the mutex held. A missing title becomes kDefaultMessageTitle.
void InMemoryControls::showMessage(std::string_view text, std::optional<std::string_view> title, MessageIcon icon) {
    throwIfWorkerStopped();
    if (sinks_.message) sinks_.message(title.value_or(kDefaultMessageTitle), text, icon);
}

// The visible items are gathered before the lock; a menu not yet taken is replaced.
void InMemoryControls::popupMenu(std::string_view menu) {
    ShownMenu shown{std::string(menu), visibleMenuItems(menu)};
    auto lock = enter();
    lastMenu_ = std::move(shown);
}

Bytes InMemoryControls::clipboardPicture() const {
    auto lock = enter();
    return clipboardPicture_;
}

std::optional<PictureSize> InMemoryControls::pictureSize(const Bytes& bytes) const {
    if (!probe_ || bytes.empty()) return std::nullopt;
    return probe_(bytes);
}

// Text replaces any picture, since the clipboard holds one or the other.
bool InMemoryControls::setClipboardText(std::string_view text) {
    auto lock = enter();
    clipboard_ = std::string(text);
    clipboardPicture_.clear();
    return true;
}

// A rejected picture leaves both text and picture as they were.
bool InMemoryControls::setClipboardPicture(const Bytes& bytes) {
    // Without a probe every non-empty byte string counts as a picture.
    const bool picture = !bytes.empty() && (!probe_ || pictureSize(bytes));
    auto lock = enter();
    if (!picture) return false;
    clipboardPicture_ = bytes;
    clipboard_.clear();
    return true;
}

void InMemoryControls::openUrl(std::string_view address) {
    throwIfWorkerStopped();
    if (sinks_.openUrl) sinks_.openUrl(address);
}

bool InMemoryControls::canOpenFiles() {
    auto lock = enter();
    return sinks_.canOpenFiles;
}

void InMemoryControls::setCanOpenFiles(bool can) {
    auto lock = enter();
    sinks_.canOpenFiles = can;
}

void InMemoryControls::openFile(std::string_view path) {
    throwIfWorkerStopped();
    // The path goes to the openUrl sink as its file: address; canOpenFiles is not consulted here.
    if (sinks_.openUrl) sinks_.openUrl(fileUrl(path));
}

// The modal flag is ignored. Opening an open window resets it too, losing values set since.
void InMemoryControls::openWindow(WindowId window, bool) {
    auto lock = enter();
    if (window == WindowId::Main) return;
    resetWindow(window);
    open_[window] = true;
}

void InMemoryControls::exitProgram() {
    // The driver ends the run after the handler returns; the workers are joined on the way out.
    auto lock = enter();
    exitCode_ = 0;
}

// On the handler thread, pending engine events run without waiting; workers only check for a stop.
void InMemoryControls::processEvents() {
    throwIfWorkerStopped();
    if (!onWorkerThread() && browserEngine_) browserEngine_->runEvents(0);
}

bool InMemoryControls::onInterfaceThread() const { return !onWorkerThread(); }

// On a worker the pause takes the limit, negative as zero, and gives true once pauseUnlessStopped
// returns.
bool InMemoryControls::waitBriefly(std::chrono::milliseconds limit) {
    if (onWorkerThread()) {
        pauseUnlessStopped(std::max(limit, std::chrono::milliseconds(0)));
        return true;
    }
    if (stopRequested()) return false;
    // There is no input to hold here; a page loading in the engine needs its events run, and
    // short slices let the driver's stop end the wait soon.
    const auto end = std::chrono::steady_clock::now() + std::max(limit, std::chrono::milliseconds(0));
    // A limit of 0 still runs the loop once with a 0 ms slice, so engine events run once without
    // waiting.
    do {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Slices are at most 10 ms: a 25 ms limit runs 10, 10 and 5. ceil rounds 0.3 ms left up to
        // 1 ms.
        const auto slice = std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(10));
        if (browserEngine_) browserEngine_->runEvents(static_cast<int>(slice.count()));
        else if (slice.count() > 0) std::this_thread::sleep_for(slice);
        if (stopRequested()) return false;
    } while (std::chrono::steady_clock::now() < end);
    return true;
}

}  // namespace qingsun
