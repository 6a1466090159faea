#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/catalogue.h"
#include "app/chart_model.h"

namespace qingsun {

// Pictures, files and bodies are plain bytes; texts are UTF-8.
using Bytes = std::string;

struct ControlRef {
    WindowId window = WindowId::Main;
    std::string_view name;
};

inline ControlRef mainControl(std::string_view name) { return {WindowId::Main, name}; }

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    auto operator<=>(const DateTime&) const = default;
};

using WorkerHandle = std::uint64_t;
using WorkerRoutine = std::function<void()>;

// Everything a feature does with windows, threads and files goes through this interface.
// Two implementations: Qt widgets, and in-memory (tests and the headless driver).
// Every operation may be called from a worker thread; it then runs on the user-interface
// thread while the worker waits, and throws WorkerStopped once the worker was stopped.
class Controls {
public:
    virtual ~Controls() = default;

    // Reading and writing controls.
    virtual std::string getText(ControlRef control) = 0;
    virtual void setText(ControlRef control, std::string_view text) = 0;
    virtual int getSelection(ControlRef control) = 0;
    virtual void setVisible(ControlRef control, bool visible) = 0;
    virtual void setMenuItemVisible(std::string_view menu, std::string_view item, bool visible) = 0;
    virtual DateTime getDate(ControlRef control) = 0;
    virtual void setPicture(ControlRef control, const Bytes& bytes) = 0;
    virtual Bytes getPicture(ControlRef control) = 0;
    virtual void setProgressRange(ControlRef control, int maximum) = 0;
    virtual void setProgressPosition(ControlRef control, int position) = 0;
    virtual void browserNavigate(ControlRef control, std::string_view url) = 0;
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
    virtual void showMessage(std::string_view text, std::optional<std::string_view> title = std::nullopt) = 0;
    virtual void popupMenu(std::string_view menu) = 0;
    virtual bool setClipboardText(std::string_view text) = 0;
    virtual void openUrl(std::string_view address) = 0;
    virtual void openWindow(WindowId window, bool modal) = 0;
    virtual void exitProgram() = 0;

    // Events and workers.
    virtual void processEvents() = 0;
    virtual void waitWithEvents(int milliseconds) = 0;
    virtual WorkerHandle startWorker(WorkerRoutine routine) = 0;
    virtual bool stopWorker(WorkerHandle worker) = 0;

    // Host services.
    virtual std::string programDirectory() = 0;
    virtual bool createFolder(std::string_view path) = 0;
    virtual bool writeFile(std::string_view path, const Bytes& bytes) = 0;
    virtual Bytes readUrl(std::string_view address) = 0;
};

inline constexpr std::string_view kDefaultMessageTitle = "信息：";

}  // namespace qingsun
