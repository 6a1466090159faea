#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/chart_model.h"
#include "ui/control_ref.h"
#include "ui/file_write.h"

namespace qingsun {

// Pictures, files and bodies are plain bytes; texts are UTF-8.
using Bytes = std::string;

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    auto operator<=>(const DateTime&) const = default;
};

// The day of `moment` at 00:00:00: what a date box holds.
inline DateTime dateOnly(DateTime moment) { return {moment.year, moment.month, moment.day, 0, 0, 0}; }

using WorkerHandle = std::uint64_t;
using WorkerRoutine = std::function<void()>;

// The icon a message box shows; the spreadsheet program's "运行错误" is an error, most boxes
// have none.
enum class MessageIcon { None, Information, Question, Warning, Error };

// Everything a feature does with windows, threads and files goes through this interface.
// Two implementations: Qt widgets, and in-memory (tests and the headless driver).
// Every operation may be called from a worker thread; it then runs on the user-interface
// thread while the worker waits, and throws WorkerStopped once the worker was stopped.
// A control name that is not in its window's catalogue throws UnknownControl. Rows, columns,
// combo items and tabs are numbered from 0, and -1 means "none".
class Controls {
public:
    virtual ~Controls() = default;

    // Reading and writing controls.
    virtual std::string getText(ControlRef control) = 0;
    virtual void setText(ControlRef control, std::string_view text) = 0;
    virtual int getSelection(ControlRef control) = 0;
    virtual void setVisible(ControlRef control, bool visible) = 0;
    virtual void setMenuItemVisible(std::string_view menu, std::string_view item, bool visible) = 0;
    // The day a date box shows, at 00:00:00: the box picks a date, never a time of day.
    virtual DateTime getDate(ControlRef control) = 0;
    virtual void setPicture(ControlRef control, const Bytes& bytes) = 0;
    virtual Bytes getPicture(ControlRef control) = 0;
    virtual void setProgressRange(ControlRef control, int maximum) = 0;
    virtual void setProgressPosition(ControlRef control, int position) = 0;
    // The embedded browser: loading an address into the control's page (the engine starts on
    // the first load), and a property of the shown document as text, "" when there is none or
    // it gives no answer within a second. The property read waits through the one wait below,
    // so Esc or closing the window ends it (with "").
    virtual void browserNavigate(ControlRef control, std::string_view url) = 0;
    virtual std::string browserDocumentProperty(ControlRef control, std::string_view name) = 0;
    virtual std::uintptr_t controlHandle(ControlRef control) = 0;
    virtual void setChartSetting(ControlRef control, ChartSetting setting, const ChartValue& value) = 0;

    // List views.
    virtual void listClear(ControlRef list) = 0;
    virtual int listAddRow(ControlRef list, std::optional<int> position = std::nullopt,
                           std::optional<std::string_view> firstCell = std::nullopt) = 0;
    virtual void listSetCell(ControlRef list, int row, int column, std::string_view text) = 0;
    virtual std::string listGetCell(ControlRef list, int row, int column) = 0;
    virtual int listRowCount(ControlRef list) = 0;
    virtual int listCurrentRow(ControlRef list) = 0;
    virtual void listSelectRow(ControlRef list, int row) = 0;
    virtual void listEnsureVisible(ControlRef list, int row) = 0;
    virtual int listColumnCount(ControlRef list) = 0;
    virtual std::string listColumnTitle(ControlRef list, int column) = 0;

    // Dialogs, menus, clipboard and shell.
    virtual void showMessage(std::string_view text, std::optional<std::string_view> title = std::nullopt,
                             MessageIcon icon = MessageIcon::None) = 0;
    virtual void popupMenu(std::string_view menu) = 0;
    virtual bool setClipboardText(std::string_view text) = 0;
    // Empties the clipboard and puts the picture on it as an image; false when the bytes are
    // not a picture or the clipboard cannot be opened.
    virtual bool setClipboardPicture(const Bytes& bytes) = 0;
    virtual void openUrl(std::string_view address) = 0;
    // Whether the desktop has a program to open local files with, and opening one with it.
    virtual bool canOpenFiles() = 0;
    virtual void openFile(std::string_view path) = 0;
    virtual void openWindow(WindowId window, bool modal) = 0;
    virtual void exitProgram() = 0;

    // Events and workers.
    virtual void processEvents() = 0;
    // Waits while the window goes on painting and taking input. False when the wait was cut
    // short because the user stopped the work in progress; a stopped worker throws instead.
    virtual bool waitWithEvents(int milliseconds) = 0;
    // The one wait of the interface thread: the window goes on painting and timers run for at
    // most `limit` while the user's input is held, to be handed on in order once the outermost
    // handler has returned; 0 just runs what is waiting. False once the user stopped the work
    // (Esc, closing the window): the caller then gives up what it waited for. On a worker it
    // sleeps at most `limit` and throws WorkerStopped once the worker is stopped.
    virtual bool waitBriefly(std::chrono::milliseconds limit) = 0;
    // Whether the user asked the handler running on the interface thread to stop its long
    // work (Esc, or closing the window); cleared when the next handler starts. Long loops on
    // the interface thread check it between steps and keep what they have so far.
    virtual bool stopRequested() = 0;
    // The name appears in the report of a worker that does not stop.
    virtual WorkerHandle startWorker(std::string name, WorkerRoutine routine) = 0;
    virtual bool stopWorker(WorkerHandle worker) = 0;

    // Host services.
    virtual std::string programDirectory() = 0;
    virtual bool createFolder(std::string_view path) = 0;
    // The file appears whole or not at all; the reason of a failure is in the result.
    virtual FileWrite writeFile(std::string_view path, const Bytes& bytes) = 0;
    virtual Bytes readUrl(std::string_view address) = 0;
};

inline constexpr std::string_view kDefaultMessageTitle = "信息：";

}  // namespace qingsun
