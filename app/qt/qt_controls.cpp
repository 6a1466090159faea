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
#include <QWebEngineView>

#include <cstdio>
#include <future>

#include "app/qt/picture_box.h"
#include "app/qt/rank_chart_view.h"
#include "net/utf8.h"
#include "net/worker_stop.h"

namespace qingsun {

namespace {

QTreeWidgetItem* rowItem(QTreeWidget* list, int row) {
    return list && row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr;
}

}  // namespace

QtControls::QtControls(std::string programFolder, Hooks hooks)
    : ControlsBase(std::move(programFolder)), hooks_(std::move(hooks)) {}

QtControls::~QtControls() {
    shutDown();
    for (auto& [id, built] : windows_) delete built.root;
}

template <typename Result, typename Work>
Result QtControls::onUi(Work&& work) {
    if (QThread::currentThread() == thread()) return work();
    throwIfWorkerStopped();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(this, [&] { work(); }, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(this, [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

template <typename Widget>
Widget* QtControls::widget(ControlRef control) {
    auto found = windows_.find(control.window);
    if (found == windows_.end()) return nullptr;
    return qobject_cast<Widget*>(found->second.find(control.name));
}

void QtControls::createMainWindow() {
    windows_[WindowId::Main] = buildWindow(
        WindowId::Main, [this](WindowId window, const std::string& source, EventKind event,
                               const std::string& menu) { dispatch(window, source, event, menu); });
}

const BuiltWindow* QtControls::window(WindowId id) const {
    auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : &found->second;
}

void QtControls::dispatch(WindowId window, const std::string& source, EventKind event, const std::string& menu) {
    if (context_) dispatchEvent(*context_, window, source, event, menu);
}

void QtControls::shutDown() {
    endWorkers([] { QCoreApplication::processEvents(); });
}

std::string QtControls::getText(ControlRef control) {
    return onUi<std::string>([&]() -> std::string {
        QWidget* target = widget<QWidget>(control);
        if (auto* edit = qobject_cast<QLineEdit*>(target)) return toUtf8(edit->text());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) return toUtf8(edit->toPlainText());
        if (auto* label = qobject_cast<QLabel*>(target)) return toUtf8(label->text());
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
        if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->setText(value);
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) edit->setPlainText(value);
        else if (auto* label = qobject_cast<QLabel*>(target)) label->setText(value);
        else if (auto* button = qobject_cast<QPushButton*>(target)) button->setText(value);
        else if (auto* group = qobject_cast<QGroupBox*>(target)) group->setTitle(value);
    });
}

int QtControls::getSelection(ControlRef control) {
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

void QtControls::setMenuItemVisible(std::string_view menu, std::string_view item, bool visible) {
    onUi<void>([&] { hiddenMenuItems_[{std::string(menu), std::string(item)}] = !visible; });
}

DateTime QtControls::getDate(ControlRef control) {
    return onUi<DateTime>([&] {
        DateTime result;
        if (auto* edit = widget<QDateTimeEdit>(control)) {
            const QDateTime value = edit->dateTime();
            result = {value.date().year(), value.date().month(), value.date().day(),
                      value.time().hour(), value.time().minute(), value.time().second()};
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
        return box ? box->bytes() : Bytes();
    });
}

void QtControls::setProgressRange(ControlRef control, int maximum) {
    onUi<void>([&] {
        if (auto* bar = widget<QProgressBar>(control)) bar->setRange(0, maximum);
    });
}

void QtControls::setProgressPosition(ControlRef control, int position) {
    onUi<void>([&] {
        if (auto* bar = widget<QProgressBar>(control)) bar->setValue(position);
    });
}

void QtControls::browserNavigate(ControlRef control, std::string_view url) {
    onUi<void>([&] {
        auto* box = widget<QWidget>(control);
        if (!box) return;
        // The engine is heavy; it starts only when a lookup first needs a page.
        auto* view = box->findChild<QWebEngineView*>();
        if (!view) {
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            view = new QWebEngineView(box);
            layout->addWidget(view);
        }
        view->load(QUrl(toQString(url)));
    });
}

std::uintptr_t QtControls::controlHandle(ControlRef control) {
    return onUi<std::uintptr_t>([&]() -> std::uintptr_t {
        auto* target = widget<QWidget>(control);
        return target ? static_cast<std::uintptr_t>(target->winId()) : 0;
    });
}

void QtControls::setChartSetting(ControlRef control, ChartSetting setting, const ChartValue& value) {
    onUi<void>([&] {
        if (auto* chart = widget<RankChartView>(control)) chart->apply(setting, value);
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
        const int row = (!position || *position < 0 || *position > count) ? count : *position;
        auto* item = new QTreeWidgetItem;
        if (firstCell) item->setText(0, toQString(*firstCell));
        view->insertTopLevelItem(row, item);
        return row;
    });
}

void QtControls::listSetCell(ControlRef list, int row, int column, std::string_view text) {
    onUi<void>([&] {
        auto* view = widget<QTreeWidget>(list);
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
        if (row < 0) {
            view->clearSelection();
        } else if (auto* item = rowItem(view, row)) {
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

std::string QtControls::listColumnTitle(ControlRef list, int column) {
    return onUi<std::string>([&]() -> std::string {
        auto* view = widget<QTreeWidget>(list);
        if (!view || column < 0 || column >= view->columnCount()) return {};
        return truncateUtf8(toUtf8(view->headerItem()->text(column)), 1023);
    });
}

void QtControls::showMessage(std::string_view text, std::optional<std::string_view> title) {
    const std::string_view shownTitle = title.value_or(kDefaultMessageTitle);
    if (hooks_.message) {
        throwIfWorkerStopped();
        hooks_.message(shownTitle, text);
        return;
    }
    auto makeBox = [&] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, toQString(shownTitle), toQString(text), QMessageBox::Ok);
        box->setWindowModality(Qt::ApplicationModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        return box;
    };
    if (QThread::currentThread() == thread()) {
        makeBox()->exec();
        return;
    }
    // From a worker: the box is opened on the user-interface thread, which goes on running;
    // only the worker waits for the user to close it.
    throwIfWorkerStopped();
    std::promise<void> closed;
    QMetaObject::invokeMethod(this, [&] {
        QMessageBox* box = makeBox();
        connect(box, &QMessageBox::finished, box, [&closed] { closed.set_value(); });
        box->open();
    }, Qt::BlockingQueuedConnection);
    closed.get_future().wait();
}

void QtControls::popupMenu(std::string_view menuName) {
    onUi<void>([&] {
        const MenuSpec* entry = findMenu(menuName);
        if (!entry) return;
        QMenu menu;
        for (auto item : entry->items) {
            auto hidden = hiddenMenuItems_.find(std::pair<std::string, std::string>(menuName, item));
            if (hidden != hiddenMenuItems_.end() && hidden->second) continue;
            menu.addAction(toQString(item))->setData(toQString(item));
        }
        QAction* chosen = menu.exec(QCursor::pos() + QPoint(3, 3));
        if (!chosen) return;
        // The item's handler runs as an ordinary event, after the right-click handler returned.
        const std::string item = toUtf8(chosen->data().toString());
        const std::string name(menuName);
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

void QtControls::openUrl(std::string_view address) {
    throwIfWorkerStopped();
    if (hooks_.openUrl) {
        hooks_.openUrl(address);
        return;
    }
    onUi<void>([&] { QDesktopServices::openUrl(QUrl(toQString(address))); });
}

void QtControls::openWindow(WindowId id, bool modal) {
    onUi<void>([&] {
        if (id == WindowId::Main) return;
        // A fresh instance every time: nothing typed survives to the next opening.
        if (auto old = windows_.find(id); old != windows_.end()) {
            old->second.root->deleteLater();
            windows_.erase(old);
        }
        BuiltWindow built = buildWindow(id, [this](WindowId window, const std::string& source, EventKind event,
                                                   const std::string& menu) { dispatch(window, source, event, menu); });
        auto* dialog = static_cast<QDialog*>(built.root);
        windows_[id] = built;
        if (!modal) {
            connect(dialog, &QDialog::finished, this, [this, id, dialog] {
                if (auto open = windows_.find(id); open != windows_.end() && open->second.root == dialog) windows_.erase(open);
                dialog->deleteLater();
            });
            dialog->show();
            return;
        }
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
        if (auto open = windows_.find(id); open != windows_.end() && open->second.root == dialog) windows_.erase(open);
        dialog->deleteLater();
    });
}

void QtControls::exitProgram() {
    workers().stopAll();
    std::fflush(nullptr);
    std::exit(0);
}

void QtControls::processEvents() {
    onUi<void>([] { QCoreApplication::processEvents(); });
}

void QtControls::waitWithEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    onUi<void>([&] {
        QEventLoop loop;
        QTimer::singleShot(milliseconds + 1, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

}  // namespace qingsun
