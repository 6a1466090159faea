/*
 * Simulates a user on the built windows with QTest mouse and key events, finding each control by
 * name in the QtControls registry and reading the widget's state afterwards to report whether the
 * action took. Popups and modal dialogs appear only through the event loop, so pumpUntil spins it
 * until the expected visibility change. MessageBoxAnswerer polls the top-level widgets every 10 ms
 * and presses a button on each new message box.
 */
#include "app/qt/tour/window_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace qingsun {

namespace {

// Waits for a widget state that the event loop brings about (a popup shown or hidden).
bool pumpUntil(const std::function<bool()>& condition) {
    // A fixed five-second limit: a state that never arrives makes the caller's action fail instead
    // of looping forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // At most 5 ms per round, so the condition is rechecked often; an already true condition
        // returns without pumping at all.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void commit(QWidget* box, const QString& text) {
    // A commit-only input method event inserts the text as finished input, the way an input method
    // delivers characters that no key sequence produces.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// The cell of `day` in the month the calendar shows: the days before the first "1" belong to the
// month before.
QModelIndex dayCell(const QAbstractItemModel& model, int day) {
    // Stays false through the trailing days of the previous month before the first 1, so a 30 in
    // the top row is skipped; scanning row by row, the first match after the 1 is the shown
    // month's day.
    bool inMonth = false;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex cell = model.index(row, column);
            bool isNumber = false;
            const int shown = model.data(cell, Qt::DisplayRole).toInt(&isNumber);
            if (!isNumber) continue;  // weekday titles
            if (shown == 1) inMonth = true;
            if (inMonth && shown == day) return cell;
        }
    return {};
}

}  // namespace

QWidget* WindowDriver::control(WindowId window, std::string_view name) const {
    const BuiltWindow* built = controls_.window(window);
    return built ? built->find(name) : nullptr;
}

bool WindowDriver::showTab(int tab) {
    auto* tabs = find<QTabWidget>(WindowId::Main, kTabControl);
    if (!tabs || tab < 0 || tab >= tabs->count()) return false;
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    return tabs->currentIndex() == tab;
}

bool WindowDriver::type(WindowId window, std::string_view name, std::string_view text) {
    QWidget* box = control(window, name);
    if (!box || !box->isEnabled()) return false;
    // A click 4 pixels in from the left edge, halfway down, focuses the box before Ctrl+A selects
    // its whole text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QString pending;  // characters that only an input method can type, sent together
    // Example: "ab中文c" types a and b as keys, buffers 中文, commits it when c arrives, then types c.
    for (const QChar c : toQString(text)) {
        const bool key = c.unicode() < 0x80;
        // std::exchange hands over the buffered run and empties pending in one step, so later
        // non-ASCII characters start a new commit.
        if (key && !pending.isEmpty()) commit(box, std::exchange(pending, {}));
        if (!key) pending += c;
        else if (c == '\n') QTest::keyClick(box, Qt::Key_Return);
        else QTest::keyClicks(box, QString(c));
    }
    if (!pending.isEmpty()) commit(box, pending);
    return true;
}

bool WindowDriver::click(WindowId window, std::string_view name) {
    auto* button = find<QPushButton>(window, name);
    if (!button || !button->isEnabled()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool WindowDriver::choose(WindowId window, std::string_view name, int index) {
    auto* combo = find<QComboBox>(window, name);
    if (!combo || index < 0 || index >= combo->count()) return false;
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    if (!pumpUntil([&] { return list->isVisible(); })) return false;
    // Home first puts the highlight on item 0 whatever is current, so index Down presses reach the
    // item: index 2 is Home, Down, Down, Return.
    QTest::keyClick(list, Qt::Key_Home);
    for (int step = 0; step < index; ++step) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // Re-picking the current item still passes, although the combo raises no currentIndexChanged
    // for it.
    return pumpUntil([&] { return !list->isVisible(); }) && combo->currentIndex() == index;
}

bool WindowDriver::pickDay(WindowId window, std::string_view name, int day) {
    auto* box = find<QDateTimeEdit>(window, name);
    if (!box || !box->calendarPopup()) return false;
    // The calendar opens from the drop-down arrow at the right end of the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QCalendarWidget* calendar = box->calendarWidget();
    if (!calendar || !pumpUntil([&] { return calendar->isVisible(); })) return false;
    auto* days = calendar->findChild<QTableView*>();
    if (!days) return false;
    const QModelIndex cell = dayCell(*days->model(), day);
    if (!cell.isValid()) return false;
    const QPoint at = days->visualRect(cell).center();
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, at);
    return pumpUntil([&] { return !calendar->isVisible(); });
}

bool WindowDriver::clickRow(WindowId window, std::string_view name, int row) {
    auto* list = find<QTreeWidget>(window, name);
    // topLevelItem gives null for any row out of range, negative ones included, so this one check
    // covers the bounds.
    if (!list || !list->topLevelItem(row)) return false;
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return list->currentItem() == item;
}

void WindowDriver::pressEscape(WindowId window) {
    if (const BuiltWindow* built = controls_.window(window)) QTest::keyClick(built->root, Qt::Key_Escape);
}

bool WindowDriver::inEntryWindow(std::string_view opener, WindowId window, const std::function<void()>& inside) {
    // Set inside the timer callback, which runs within the modal loop the click starts, before
    // click returns.
    bool opened = false;
    // The opener's handler shows the window modally and returns only once it is closed.
    QTimer::singleShot(0, [&] {
        if (!pumpUntil([&] { return controls_.window(window) && controls_.window(window)->root->isVisible(); })) return;
        opened = true;
        QWidget* root = controls_.window(window)->root;
        inside();
        // Closes only a window that inside left open and that is still the same instance; closing
        // ends the modal loop so the click can return.
        if (controls_.window(window) && controls_.window(window)->root == root) root->close();
    });
    if (!click(WindowId::Main, opener)) return false;
    return opened;
}

void WindowDriver::settle(std::chrono::milliseconds timeout) {
    controls_.waitForWorkers(timeout);
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
}

MessageBoxAnswerer::MessageBoxAnswerer() {
    // The timer keeps firing inside a message box's own modal loop, so boxes opened by exec() are
    // answered too.
    connect(&poll_, &QTimer::timeout, this, [this] { answerOpenBoxes(); });
    poll_.start(10);
}

void MessageBoxAnswerer::answerOpenBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // The answered property marks a handled box, so one that stays visible across polls is
        // recorded and clicked only once.
        if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
        box->setProperty("answered", true);
        seen_.push_back(toUtf8(box->windowTitle()) + "\t" + toUtf8(box->text()));
        // The default button, else the first one; a box with no buttons is recorded but left open.
        QAbstractButton* button = box->defaultButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button) QTest::mouseClick(button, Qt::LeftButton);
    }
}

}  // namespace qingsun
