#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "ui/controls_base.h"
#include "app/events.h"
#include "app/qt/browser_module_entry.h"
#include "app/qt/responsive_wait.h"
#include "app/qt/window_builder.h"

namespace qingsun {

// The control operations on real Qt widgets. Calls from worker threads are carried out on
// the user-interface thread while the worker waits (a blocking queued call).
class QtControls : public QObject, public ControlsBase {
    Q_OBJECT
public:
    // Replace what a person would see, for tests and screenshots: with `message` set no box
    // is shown, with `openUrl` set nothing is handed to the desktop, with `exit` set the event
    // loop goes on.
    struct Hooks {
        std::function<void(std::string_view title, std::string_view text, MessageIcon icon)> message;
        std::function<void(std::string_view address)> openUrl;
        std::function<void(int status)> exit;
    };

    explicit QtControls(OutputPlace output, Hooks hooks = {});
    ~QtControls() override;

    // Builds MainWindow. Events of every window go to the attached context's handlers.
    void createMainWindow();
    void attach(AppContext& context) { context_ = &context; }
    const BuiltWindow* window(WindowId id) const;

    // Raises an event of a window as the user would, on the interface thread.
    void dispatch(WindowId window, const std::string& source, EventKind event, const std::string& menu = {});

    std::string getText(ControlRef control) override;
    void setText(ControlRef control, std::string_view text) override;
    int getSelection(ControlRef control) override;
    void setVisible(ControlRef control, bool visible) override;
    DateTime getDate(ControlRef control) override;
    void setPicture(ControlRef control, const Bytes& bytes) override;
    Bytes getPicture(ControlRef control) override;
    void setProgressRange(ControlRef control, int maximum) override;
    void setProgressPosition(ControlRef control, int position) override;
    void browserNavigate(ControlRef control, std::string_view url) override;
    std::string browserDocumentProperty(ControlRef control, std::string_view name) override;
    std::uintptr_t controlHandle(ControlRef control) override;
    void setChartSetting(ControlRef control, ChartSetting setting, const ChartValue& value) override;

    void listClear(ControlRef list) override;
    int listAddRow(ControlRef list, std::optional<int> position, std::optional<std::string_view> firstCell) override;
    void listSetCell(ControlRef list, int row, int column, std::string_view text) override;
    std::string listGetCell(ControlRef list, int row, int column) override;
    int listRowCount(ControlRef list) override;
    int listCurrentRow(ControlRef list) override;
    void listSelectRow(ControlRef list, int row) override;
    void listEnsureVisible(ControlRef list, int row) override;
    int listColumnCount(ControlRef list) override;

    void showMessage(std::string_view text, std::optional<std::string_view> title, MessageIcon icon) override;
    void popupMenu(std::string_view menu) override;
    bool setClipboardText(std::string_view text) override;
    bool setClipboardPicture(const Bytes& bytes) override;
    void openUrl(std::string_view address) override;
    bool canOpenFiles() override;
    void openFile(std::string_view path) override;
    void openWindow(WindowId window, bool modal) override;
    void exitProgram() override;

    void processEvents() override;
    bool waitBriefly(std::chrono::milliseconds limit) override;

protected:
    bool onInterfaceThread() const override;
    void pumpEvents() override;
    void dropUserInput() override;
    std::string columnTitle(ControlRef list, int column) override;

private:
    template <typename Result, typename Work>
    Result onUi(Work&& work);
    // Hands work from a worker to the interface thread. It passes through a queue under a mutex of
    // ours, not inside Qt's queued call, whose locking the thread sanitizer cannot see (it would
    // take every hand-over for a race, and could not tell a real one).
    void handToInterface(std::function<void()> work);
    Q_INVOKABLE void runHandedOver();
    template <typename Widget>
    Widget* widget(ControlRef control);

    AppContext* context_ = nullptr;
    std::map<WindowId, std::unique_ptr<BuiltWindow>> windows_;
    Hooks hooks_;
    std::unique_ptr<ResponsiveWait> responsiveWait_;
    // The engine, started through the browser module on first use, and the pages of the browser
    // controls in its one profile; each page goes with its view before the engine, and both
    // before the windows.
    std::unique_ptr<BrowserViews> browserEngine_;
    std::map<std::string, std::unique_ptr<BrowserPage>, std::less<>> browserPages_;
    bool browserModuleFailed_ = false;
    int dispatchDepth_ = 0;
    std::mutex handOverMutex_;
    std::deque<std::function<void()>> handedOver_;
};

}  // namespace qingsun
