#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls_base.h"
#include "ui/list_rows.h"

namespace qingsun {

struct PictureSize {
    int width = 0, height = 0;
};

// Decodes picture bytes far enough to tell their size; nullopt when they are not a picture.
using PictureProbe = std::function<std::optional<PictureSize>(const Bytes&)>;

// Where the in-memory controls report what a person would see.
struct InMemorySinks {
    std::function<void(std::string_view title, std::string_view text, MessageIcon icon)> message;
    // Addresses handed to the desktop; a local file arrives as its file: address.
    std::function<void(std::string_view address)> openUrl;
    bool canOpenFiles = false;
};

// All window state in memory, safe from any thread: the controls of the tests and of the
// headless driver. What a person would see is reported through the sinks.
class InMemoryControls : public ControlsBase {
public:
    using Sinks = InMemorySinks;

    struct ControlState {
        const ControlEntry* entry = nullptr;
        std::string text;
        bool visible = true;
        int selection = -1;
        std::vector<std::string> items;
        std::vector<ColumnEntry> columns;
        // A list's rows, cell by cell, as snapshot() hands them out; the controls keep them in
        // listRows meanwhile, which snapshots leave empty.
        std::vector<std::vector<std::string>> rows;
        ListRows listRows;
        int currentRow = -1;
        DateTime date;
        Bytes picture;
        std::optional<PictureSize> pictureSize;
        int progressMaximum = 100;
        int progressPosition = 0;
        std::string browserUrl;
        RankChartModel chart;
    };

    struct ShownMenu {
        std::string name;
        std::vector<std::string> items;  // the visible ones, in order
    };

    InMemoryControls(OutputPlace output, Sinks sinks = {}, PictureProbe probe = {});
    ~InMemoryControls() override;

    // What the user does: these change state like a person would, without raising events.
    void selectItem(ControlRef control, int index);
    void setDate(ControlRef control, DateTime date);
    void selectTab(int index);
    void closeWindow(WindowId window);
    bool windowOpen(WindowId window) const;

    // What the user sees.
    ControlState snapshot(ControlRef control) const;
    // The popup menu shown since the last call, if any; it is closed by taking it.
    std::optional<ShownMenu> takeShownMenu();
    // The clipboard holds a text or a picture; taking one empties the other.
    std::string clipboardText() const;
    Bytes clipboardPicture() const;
    // The size of picture bytes as the picture boxes tell it; nullopt without a probe or for
    // bytes that are not a picture.
    std::optional<PictureSize> pictureSize(const Bytes& bytes) const;
    // The exit status asked for by exitProgram, once it was called.
    std::optional<int> exitRequested() const;
    // Whether the desktop counts as able to open local files.
    void setCanOpenFiles(bool can);
    // How the browser engine is started when a browser control first loads a page; without it
    // the controls only remember the address. Set before the first handler runs.
    void setBrowserEngine(BrowserEngineStarter starter);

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
    std::string columnTitle(ControlRef list, int column) override;
    // Every thread but the workers': the driver's, or a test's.
    bool onInterfaceThread() const override;

private:
    using WindowState = std::map<std::string, ControlState, std::less<>>;

    std::unique_lock<std::mutex> enter() const;
    ControlState& at(ControlRef control, std::optional<ControlKind> kind = std::nullopt);
    const ControlState& at(ControlRef control) const;
    void resetWindow(WindowId window);

    mutable std::mutex mutex_;
    std::map<WindowId, WindowState> windows_;
    std::map<WindowId, bool> open_;
    std::optional<int> exitCode_;
    std::optional<ShownMenu> lastMenu_;
    std::string clipboard_;
    Bytes clipboardPicture_;
    Sinks sinks_;
    PictureProbe probe_;
    // Used on the thread that runs the handlers only. The pages go before the engine.
    BrowserEngineStarter browserStarter_;
    std::unique_ptr<BrowserEngine> browserEngine_;
    std::map<std::string, std::unique_ptr<BrowserPage>, std::less<>> browserPages_;
};

}  // namespace qingsun
