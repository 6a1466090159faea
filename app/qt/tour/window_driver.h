#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/qt/qt_controls.h"

class QWidget;

namespace qingsun {

// Drives the real windows as a person at the keyboard and mouse does: mouse clicks on buttons,
// tabs, list items and calendar days, keys and input-method commits into the boxes. The screenshot
// tour and the real-window test both act through it, so that both see what a user would.
class WindowDriver {
public:
    explicit WindowDriver(QtControls& controls) : controls_(controls) {}

    // The control of that name in an open window; null when there is none.
    QWidget* control(WindowId window, std::string_view name) const;
    template <typename Widget>
    Widget* find(WindowId window, std::string_view name) const {
        return qobject_cast<Widget*>(control(window, name));
    }

    // Each action returns false when the control is missing or the widget would not take it.
    // Clicks the caption of a page of the main window's tab control.
    bool showTab(int tab);
    // Empties the box with Ctrl+A and Delete, then types: ASCII as key presses, a line break as
    // Enter, every other character as an input method's commit string (how Chinese arrives).
    bool type(WindowId window, std::string_view name, std::string_view text);
    bool click(WindowId window, std::string_view name);
    // Opens the combo box's list and picks the item with the keys, as a user re-picking it would.
    bool choose(WindowId window, std::string_view name, int index);
    // Opens the date box's calendar at the arrow and clicks the day, which must be in the month
    // the calendar shows.
    bool pickDay(WindowId window, std::string_view name, int day);
    // Clicks the list's row (its first cell).
    bool clickRow(WindowId window, std::string_view name, int row);
    void pressEscape(WindowId window);
    // Clicks the main window's button that opens an entry window modally, runs `inside` while
    // it is open and then closes it at its title bar, as a user would; false when it never opened.
    bool inEntryWindow(std::string_view opener, WindowId window, const std::function<void()>& inside);

    // Lets the workers started by a handler end and the window draw what they left.
    void settle(std::chrono::milliseconds timeout = std::chrono::minutes(2));

private:
    QtControls& controls_;
};

// Answers every message box the program opens, as a person reading it and pressing its default
// button would, and keeps "title\ttext" of each in the order they came.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer();
    const std::vector<std::string>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    void answerOpenBoxes();

    QTimer poll_;
    std::vector<std::string> seen_;
};

}  // namespace qingsun
