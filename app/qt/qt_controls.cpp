/*
 * Carries out the program's control calls on the Qt widgets of its windows. Each call goes through
 * onUi, which runs the work at once on the interface thread. From a worker, onUi queues the work
 * through handToInterface and runHandedOver, blocks the worker until it ends and rethrows any
 * exception. A worker's stop abandons a call that has not yet begun. dispatch counts nested
 * handlers, so a stop is cleared only at the outermost handler and held input is released when
 * that handler returns. windows_ owns every built window and is where each widget is looked up.
 */
#include "app/qt/qt_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "app/qt/picture_box.h"
#include "app/qt/browser_module_entry.h"
#include "app/qt/chart_box.h"
#include "app/qt/full_text_tips.h"
#include "app/qt/module_library.h"
#include "ui/desktop_open.h"
#include "net/worker_stop.h"

namespace qingsun {

namespace {

// Returns null for a missing list or for any row outside 0..count-1, so callers may pass rows
// unchecked.
QTreeWidgetItem* rowItem(QTreeWidget* list, int row) {
    return list && row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr;
}

// A worker's call waiting for its turn on the interface thread. Until it has begun, a stop
// abandons it; once it runs it uses the worker's frame, so the worker waits for its end.
class UiCall {
public:
    // Runs on the interface thread when the call's turn comes. It returns false if the worker
    // already gave up, and the work must then not touch the references it captured.
    bool begin() {
        std::lock_guard lock(mutex_);
        if (state_ == State::Abandoned) return false;
        state_ = State::Running;
        return true;
    }

    void finish() {
        std::lock_guard lock(mutex_);
        state_ = State::Done;
        changed_.notify_all();
    }

    // First waits for Done or for the worker's stop, whichever comes first.
    void wait(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, stop, [this] { return state_ == State::Done; });
        // Stopped while still Queued: marking the call Abandoned makes begin refuse it, so the
        // worker can unwind at once.
        if (state_ == State::Queued) {
            state_ = State::Abandoned;
            throw WorkerStopped{};
        }
        // The call is already Running and uses this worker's locals, so the worker waits for its
        // end whatever the stop says.
        changed_.wait(lock, [this] { return state_ == State::Done; });
    }

private:
    enum class State { Queued, Running, Done, Abandoned };
    std::mutex mutex_;
    std::condition_variable_any changed_;
    State state_ = State::Queued;
};

// Set by the message box when it closes; the worker that opened it waits for it.
struct BoxClosed {
    std::mutex mutex;
    std::condition_variable_any changed;
    // Guarded by mutex, and set by the box's finished signal.
    bool closed = false;
    // The open box, for the worker's stop to close it. Touched on the interface thread only, and
    // a plain pointer: a guarded pointer's count would be shared with the worker's thread, on
    // which this may be freed.
    QMessageBox* box = nullptr;
};

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The responsive wait is given requestStop as its way to give up the running request.
QtControls::QtControls(OutputPlace output, Hooks hooks)
    : ControlsBase(std::move(output)),
      hooks_(std::move(hooks)),
      responsiveWait_(std::make_unique<ResponsiveWait>([this] { requestStop(); })) {}

// Workers end first, before anything they might call into is torn down. Pages are freed before the
// engine that created them, and the windows' roots are deleted last.
QtControls::~QtControls() {
    endWorkers();
    browserPages_.clear();
    browserEngine_.reset();
    for (auto& [id, built] : windows_) delete built->root;
}

template <typename Result, typename Work>
Result QtControls::onUi(Work&& work) {
    // On the interface thread the work runs inline. Queuing it would deadlock, because this thread
    // would wait on itself.
    if (QThread::currentThread() == thread()) return work();
    // A worker that is already stopped fails before anything is queued.
    throwIfWorkerStopped();
    auto call = std::make_shared<UiCall>();
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<Result>, bool, Result> result{};
    // The lambda refers to work, result and error by reference. These stay valid because wait
    // returns only once the call has finished or can no longer begin.
    handToInterface([call, &work, &result, &error] {
        if (!call->begin()) return;  // the worker was stopped while this call waited
        try {
            if constexpr (std::is_void_v<Result>) work();
            else result = work();
        } catch (...) {
            // The exception is carried back to the worker instead of escaping into the event loop.
            error = std::current_exception();
        }
        call->finish();
    });
    call->wait(currentStopToken());
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>) return result;
}

// Work is kept in a FIFO under a mutex, and each queued invokeMethod runs one item. Work therefore
// runs on the interface thread in the order it was handed over.
void QtControls::handToInterface(std::function<void()> work) {
    {
        std::lock_guard lock(handOverMutex_);
        handedOver_.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(this, "runHandedOver", Qt::QueuedConnection);
}

void QtControls::runHandedOver() {
    std::function<void()> work;
    {
        std::lock_guard lock(handOverMutex_);
        // When the queue is already empty, there is nothing to run.
        if (handedOver_.empty()) return;
        work = std::move(handedOver_.front());
        handedOver_.pop_front();
    }
    // The work runs outside the lock, so it may hand further work over without deadlocking.
    work();
}

template <typename Widget>
Widget* QtControls::widget(ControlRef control) {
    entryOf(control);  // an unknown name fails here as in the in-memory controls
    auto found = windows_.find(control.window);
    if (found == windows_.end()) return nullptr;  // the window is not open
    // Returns null when the control is not a Widget. Callers probe types this way; getSelection,
    // for example, tries a combo box and then a tab widget.
    return qobject_cast<Widget*>(found->second->find(control.name));
}

void QtControls::createMainWindow() {
    // The main window's events go through dispatch, like those of every window opened later.
    windows_[WindowId::Main] = buildWindow(
        WindowId::Main, [this](WindowId window, const std::string& source, EventKind event,
                               const std::string& menu) { dispatch(window, source, event, menu); });
}

const BuiltWindow* QtControls::window(WindowId id) const {
    auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

void QtControls::dispatch(WindowId window, const std::string& source, EventKind event, const std::string& menu) {
    // Once the program is ending no handler runs: it could start work nobody would stop.
    if (!context_ || shuttingDown()) return;
    // Only a top-level event starts with the stop cleared. A handler nested inside another's wait
    // keeps the outer handler's stop.
    if (dispatchDepth_ == 0) clearStop();
    ++dispatchDepth_;
    try {
        dispatchEvent(*context_, window, source, event, menu);
    } catch (...) {
        // The depth is restored on an exception too. Without this, every later dispatch would
        // count as nested and never clear the stop.
        --dispatchDepth_;
        throw;
    }
    // Input that came while the handler waited goes on once the outermost handler is done.
    if (--dispatchDepth_ == 0) responsiveWait_->releaseHeldInput();
}

bool QtControls::onInterfaceThread() const { return QThread::currentThread() == thread(); }

void QtControls::pumpEvents() {
    // While the program is shutting down, user input stays queued so it cannot start new handlers.
    QCoreApplication::processEvents(shuttingDown() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void QtControls::dropUserInput() { responsiveWait_->dropInput(); }

std::string QtControls::getText(ControlRef control) {
    // Widget types are tried in order. A CaptionLabel gives its caption as set, not the en-spaced
    // text. Any other type, or a window that is not open, gives an empty string.
    return onUi<std::string>([&]() -> std::string {
        QWidget* target = widget<QWidget>(control);
        if (auto* edit = qobject_cast<QLineEdit*>(target)) return toUtf8(edit->text());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) return toUtf8(edit->toPlainText());
        if (auto* label = qobject_cast<CaptionLabel*>(target)) return toUtf8(label->caption());
        if (auto* button = qobject_cast<QPushButton*>(target)) return toUtf8(button->text());
        if (auto* group = qobject_cast<QGroupBox*>(target)) return toUtf8(group->title());
        if (auto* combo = qobject_cast<QComboBox*>(target)) return toUtf8(combo->currentText());
        return {};
    });
}

void QtControls::setText(ControlRef control, std::string_view text) {
    onUi<void>([&] {
        const QString value = toQString(text);
        QWidget* target = widget<QWidget>(control);
        // Other widget types, combo boxes among them, are left unchanged.
        if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->setText(value);
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) edit->setPlainText(value);
        else if (auto* label = qobject_cast<CaptionLabel*>(target)) label->setCaption(value);
        else if (auto* button = qobject_cast<QPushButton*>(target)) button->setText(value);
        else if (auto* group = qobject_cast<QGroupBox*>(target)) group->setTitle(value);
    });
}

int QtControls::getSelection(ControlRef control) {
    // Returns -1 when the control is neither a combo box nor a tab widget, or when its window is
    // not open.
    return onUi<int>([&] {
        if (auto* combo = widget<QComboBox>(control)) return combo->currentIndex();
        if (auto* tabs = widget<QTabWidget>(control)) return tabs->currentIndex();
        return -1;
    });
}

void QtControls::setVisible(ControlRef control, bool visible) {
    onUi<void>([&] {
        if (auto* target = widget<QWidget>(control)) target->setVisible(visible);
    });
}

DateTime QtControls::getDate(ControlRef control) {
    return onUi<DateTime>([&] {
        DateTime result;
        if (auto* edit = widget<QDateTimeEdit>(control)) {
            const QDate day = edit->date();
            // Only the date is read and the time fields are zero; without a date edit the default
            // DateTime is returned.
            result = {day.year(), day.month(), day.day(), 0, 0, 0};
        }
        return result;
    });
}

void QtControls::setPicture(ControlRef control, const Bytes& bytes) {
    onUi<void>([&] {
        if (auto* box = widget<PictureBox>(control)) box->setBytes(bytes);
    });
}

Bytes QtControls::getPicture(ControlRef control) {
    return onUi<Bytes>([&] {
        auto* box = widget<PictureBox>(control);
        // Returns the bytes as last set, even ones that did not decode as a picture.
        return box ? box->bytes() : Bytes();
    });
}

void QtControls::setProgressRange(ControlRef control, int maximum) {
    onUi<void>([&] {
        // The range always starts at 0.
        if (auto* bar = widget<QProgressBar>(control)) bar->setRange(0, maximum);
    });
}

void QtControls::setProgressPosition(ControlRef control, int position) {
    onUi<void>([&] {
        if (auto* bar = widget<QProgressBar>(control)) bar->setValue(position);
    });
}

void QtControls::browserNavigate(ControlRef control, std::string_view url) {
    std::string failure;
    onUi<void>([&] {
        auto* box = widget<QWidget>(control);
        if (!box) return;
        auto page = browserPages_.find(control.name);
        if (page == browserPages_.end()) {
            // After one failed load, no page is tried again and failure stays empty, so the
            // failure is reported only once.
            if (browserModuleFailed_) return;
            if (!browserEngine_) {
                // The engine is heavy; its module is loaded only when a lookup first needs a page.
                const ModuleSymbol start = loadModuleSymbol(kBrowserModule, kStartBrowserViews);
                if (!start.function) {
                    browserModuleFailed_ = true;
                    failure = start.error;
                    return;
                }
                // The module's entry function returns a new engine, which browserEngine_ takes
                // ownership of.
                browserEngine_.reset(reinterpret_cast<StartBrowserViews>(start.function)(browserSettings()));
            }
            // Each control name gets one page, created on its first navigation and reused after
            // that.
            page = browserPages_.emplace(std::string(control.name), browserEngine_->createView(box)).first;
        }
        page->second->load(url);
    });
    // The failure is reported after onUi has returned, outside the call on the interface thread.
    if (!failure.empty()) reportBrowserFailure(failure);
}

std::string QtControls::browserDocumentProperty(ControlRef control, std::string_view name) {
    return onUi<std::string>([&]() -> std::string {
        // This is called only for its check of the control name; the page itself is found by name.
        widget<QWidget>(control);
        auto page = browserPages_.find(control.name);
        if (page == browserPages_.end()) return {};
        // The page's script answers while the window's one wait runs its events.
        const std::shared_ptr<const DocumentRead> read = page->second->startDocumentRead(name);
        return awaitDocumentRead(*this, *read);
    });
}

std::uintptr_t QtControls::controlHandle(ControlRef control) {
    return onUi<std::uintptr_t>([&]() -> std::uintptr_t {
        auto* target = widget<QWidget>(control);
        // winId gives the widget a native window if it has none. The result is 0 when the
        // control's window is not open.
        return target ? static_cast<std::uintptr_t>(target->winId()) : 0;
    });
}

void QtControls::setChartSetting(ControlRef control, ChartSetting setting, const ChartValue& value) {
    onUi<void>([&] {
        if (auto* chart = widget<ChartBox>(control)) chart->apply(setting, value);
    });
}

void QtControls::listClear(ControlRef list) {
    onUi<void>([&] {
        if (auto* view = widget<QTreeWidget>(list)) view->clear();
    });
}

int QtControls::listAddRow(ControlRef list, std::optional<int> position, std::optional<std::string_view> firstCell) {
    return onUi<int>([&] {
        auto* view = widget<QTreeWidget>(list);
        if (!view) return -1;
        const int count = view->topLevelItemCount();
        // An absent or out-of-range position appends. With 3 rows, a position of 7 or -1 gives row
        // 3.
        const int row = (!position || *position < 0 || *position > count) ? count : *position;
        auto* item = new QTreeWidgetItem;
        if (firstCell) item->setText(0, toQString(*firstCell));
        // The view takes ownership of the new item.
        view->insertTopLevelItem(row, item);
        return row;
    });
}

void QtControls::listSetCell(ControlRef list, int row, int column, std::string_view text) {
    onUi<void>([&] {
        auto* view = widget<QTreeWidget>(list);
        // A cell outside the list's columns is ignored, not added.
        if (auto* item = rowItem(view, row); item && column >= 0 && column < view->columnCount())
            item->setText(column, toQString(text));
    });
}

std::string QtControls::listGetCell(ControlRef list, int row, int column) {
    return onUi<std::string>([&]() -> std::string {
        auto* view = widget<QTreeWidget>(list);
        auto* item = rowItem(view, row);
        if (!item || column < 0 || column >= view->columnCount()) return {};
        return toUtf8(item->text(column));
    });
}

int QtControls::listRowCount(ControlRef list) {
    return onUi<int>([&] {
        auto* view = widget<QTreeWidget>(list);
        return view ? view->topLevelItemCount() : 0;
    });
}

int QtControls::listCurrentRow(ControlRef list) {
    return onUi<int>([&] {
        auto* view = widget<QTreeWidget>(list);
        if (!view) return -1;
        // Finds the lowest selected top-level row, whatever order selectedItems uses. The result
        // is -1 when nothing is selected.
        int first = -1;
        for (QTreeWidgetItem* item : view->selectedItems()) {
            int row = view->indexOfTopLevelItem(item);
            if (row >= 0 && (first < 0 || row < first)) first = row;
        }
        return first;
    });
}

void QtControls::listSelectRow(ControlRef list, int row) {
    onUi<void>([&] {
        auto* view = widget<QTreeWidget>(list);
        if (!view) return;
        // A negative row clears the selection, while a row past the end changes nothing.
        if (row < 0) {
            view->clearSelection();
        } else if (auto* item = rowItem(view, row)) {
            // The selection is cleared first, so afterwards only this row is selected.
            view->clearSelection();
            view->setCurrentItem(item);
            item->setSelected(true);
        }
    });
}

void QtControls::listEnsureVisible(ControlRef list, int row) {
    onUi<void>([&] {
        auto* view = widget<QTreeWidget>(list);
        if (auto* item = rowItem(view, row)) view->scrollToItem(item);
    });
}

int QtControls::listColumnCount(ControlRef list) {
    return onUi<int>([&] {
        auto* view = widget<QTreeWidget>(list);
        return view ? view->columnCount() : 0;
    });
}

std::string QtControls::columnTitle(ControlRef list, int column) {
    return onUi<std::string>([&]() -> std::string {
        auto* view = widget<QTreeWidget>(list);
        if (!view || column < 0 || column >= view->columnCount()) return {};
        return toUtf8(view->headerItem()->text(column));
    });
}

void QtControls::showMessage(std::string_view text, std::optional<std::string_view> title, MessageIcon icon) {
    const std::string_view shownTitle = title.value_or(kDefaultMessageTitle);
    // With a message hook set, no box is made, but a stopped worker still fails first.
    if (hooks_.message) {
        throwIfWorkerStopped();
        hooks_.message(shownTitle, text, icon);
        return;
    }
    auto makeBox = [&] {
        auto* box = new QMessageBox(boxIcon(icon), toQString(shownTitle), toQString(text), QMessageBox::Ok);
        box->setWindowModality(Qt::ApplicationModal);
        // The box is application modal and deletes itself on closing, so neither path below has to
        // free it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        return box;
    };
    if (QThread::currentThread() == thread()) {
        // On the interface thread, exec blocks in a nested loop until the user closes the box.
        makeBox()->exec();
        return;
    }
    // From a worker: the box is opened on the user-interface thread, which goes on running;
    // only the worker waits for the user to close it, or for its own stop, which closes it.
    auto closed = std::make_shared<BoxClosed>();
    // Returns once the box is open, not once it is closed; the worker's wait for closing is the
    // one below.
    onUi<void>([&] {
        QMessageBox* opened = makeBox();
        connect(opened, &QMessageBox::finished, opened, [closed] {
            std::lock_guard lock(closed->mutex);
            closed->closed = true;
            closed->changed.notify_all();
        });
        // If the box is destroyed first, the pointer is cleared, so a later stop never rejects a
        // freed box.
        connect(opened, &QObject::destroyed, this, [closed] { closed->box = nullptr; });
        closed->box = opened;
        opened->open();
    });
    std::unique_lock lock(closed->mutex);
    // The wait returns true once the user has closed the box, and false only on the worker's stop.
    if (closed->changed.wait(lock, currentStopToken(), [&] { return closed->closed; })) return;
    lock.unlock();
    // The reject is queued to the interface thread, the only thread that touches box. The box may
    // be gone by the time it runs, hence the null check.
    handToInterface([closed] { if (closed->box) closed->box->reject(); });
    throw WorkerStopped{};
}

void QtControls::popupMenu(std::string_view menuName) {
    onUi<void>([&] {
        QMenu menu;
        // Each action carries its item name as data, which is read back after exec.
        for (const std::string& item : visibleMenuItems(menuName)) menu.addAction(toQString(item))->setData(toQString(item));
        // The menu opens just off the cursor. exec blocks until an item is chosen or the menu is
        // dismissed, the latter giving null.
        QAction* chosen = menu.exec(QCursor::pos() + QPoint(3, 3));
        if (!chosen) return;
        // The item's handler runs as an ordinary event, after the right-click handler returned.
        const std::string item = toUtf8(chosen->data().toString());
        const std::string name(menuName);
        // A zero-delay timer makes the item's handler a fresh outermost dispatch of its own.
        QTimer::singleShot(0, this, [this, item, name] { dispatch(WindowId::Main, item, EventKind::MenuChosen, name); });
    });
}

bool QtControls::setClipboardText(std::string_view text) {
    return onUi<bool>([&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return false;
        clipboard->setText(toQString(text));
        return true;
    });
}

bool QtControls::setClipboardPicture(const Bytes& bytes) {
    return onUi<bool>([&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        // Returns false when there is no clipboard or the bytes do not decode as a picture.
        if (!clipboard || image.isNull()) return false;
        clipboard->setImage(image);
        return true;
    });
}

void QtControls::openUrl(std::string_view address) {
    // The stop is checked before either path, so a stopped worker opens nothing.
    throwIfWorkerStopped();
    if (hooks_.openUrl) {
        hooks_.openUrl(address);
        return;
    }
    onUi<void>([&] { QDesktopServices::openUrl(QUrl(toQString(address))); });
}

bool QtControls::canOpenFiles() {
    if (hooks_.openUrl) return true;
    // The desktop's opener of local files.
    const char* path = std::getenv("PATH");
    // Succeeds when the xdg-open executable is found on PATH.
    return findExecutable("xdg-open", path ? path : "");
}

void QtControls::openFile(std::string_view path) { openUrl(fileUrl(path)); }

void QtControls::openWindow(WindowId id, bool modal) {
    onUi<void>([&] {
        // The main window is never rebuilt here.
        if (id == WindowId::Main) return;
        // A fresh instance every time: nothing typed survives to the next opening.
        if (auto old = windows_.find(id); old != windows_.end()) {
            // deleteLater frees the old window only once control is back in the event loop, not in
            // the middle of the current event.
            old->second->root->deleteLater();
            windows_.erase(old);
        }
        auto built = buildWindow(id, [this](WindowId window, const std::string& source, EventKind event,
                                            const std::string& menu) { dispatch(window, source, event, menu); });
        auto* dialog = static_cast<QDialog*>(built->root);
        windows_[id] = std::move(built);
        auto forget = [this, id, dialog] {
            // The entry is dropped only if it still holds this dialog. Closing an older instance
            // therefore leaves a newer window of the same id in place.
            if (auto open = windows_.find(id); open != windows_.end() && open->second->root == dialog) windows_.erase(open);
            dialog->deleteLater();
        };
        if (!modal) {
            connect(dialog, &QDialog::finished, this, forget);
            dialog->show();
            return;
        }
        dialog->setWindowModality(Qt::ApplicationModal);
        // A modal window blocks in a nested loop until it closes, and is then forgotten at once.
        dialog->exec();
        forget();
    });
}

void QtControls::exitProgram() {
    // The event loop ends once the handler has returned (or, during start-up, as soon as it
    // runs); the program then stops and joins its workers on the way out.
    stopAllWorkers();
    if (hooks_.exit) {
        hooks_.exit(0);
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// A worker's calls: the interface thread runs its events by itself, so a worker only checks for
// its stop, or waits on its own thread; running a nested event loop for it could hand the user's
// input to a handler that is waiting for the network.
void QtControls::processEvents() {
    if (QThread::currentThread() != thread()) {
        // A worker only checks its stop here and returns.
        throwIfWorkerStopped();
        return;
    }
    QCoreApplication::processEvents();
}

bool QtControls::waitBriefly(std::chrono::milliseconds limit) {
    if (!onInterfaceThread()) {
        // A negative limit counts as zero. A worker that returns from the pause always reports
        // true.
        pauseUnlessStopped(std::max(limit, std::chrono::milliseconds(0)));
        return true;
    }
    // On the interface thread, a pending stop ends the wait at once with false.
    if (stopRequested()) return false;
    // The wait ends early when a stop is requested, and false then tells the caller the wait was
    // given up.
    responsiveWait_->wait(limit, [this] { return stopRequested(); });
    // Outside any handler nothing else would hand the held input on.
    if (dispatchDepth_ == 0) responsiveWait_->releaseHeldInput();
    return !stopRequested();
}

}  // namespace qingsun
