#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

enum class WindowId { Main, AccountReport, ShopComplaint };

enum class ControlKind {
    Button,
    Edit,
    TransparentLabel,
    Label,
    ComboBox,
    ListView,
    GroupBox,
    PictureBox,
    ProgressBar,
    DateBox,
    TabControl,
    Browser,
    LineChart,
};

enum ControlFlag : unsigned {
    kHidden = 1u << 0,
    kNoInitialSelection = 1u << 1,  // a combo box that starts with no item selected
    kMultiLine = 1u << 2,           // an edit box with both scroll bars
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One control of a window. `tab` is the page of the tab control that holds it (-1: the
// window itself); `parent` names the group box or picture box that holds it, if any.
// `text` is the caption; for a combo box its items, for a list view its columns as
// "title width" pairs, each list separated by "|".
struct ControlEntry {
    std::string_view name;
    ControlKind kind;
    int tab;
    std::string_view parent;
    Rect place;
    std::string_view text;
    unsigned flags = 0;

    bool hidden() const { return flags & kHidden; }
};

struct ColumnEntry {
    std::string title;
    int width = 0;
};

struct WindowEntry {
    WindowId id;
    std::string_view name;
    std::string_view title;
    Rect place;
    std::span<const ControlEntry> controls;
};

struct TabEntry {
    std::string_view caption;
    std::string_view hint;
};

struct MenuEntry {
    std::string_view name;
    std::span<const std::string_view> items;
};

inline constexpr std::string_view kTabControl = "高级选择夹1";

const WindowEntry& windowEntry(WindowId id);
std::span<const WindowEntry> allWindows();
std::optional<WindowId> windowByName(std::string_view name);
std::string_view windowName(WindowId id);
const ControlEntry* findControl(WindowId window, std::string_view name);

std::span<const TabEntry> mainTabs();
std::span<const MenuEntry> popupMenus();
const MenuEntry* findMenu(std::string_view name);

std::vector<std::string> comboItems(const ControlEntry& control);
std::vector<ColumnEntry> listColumns(const ControlEntry& control);

}  // namespace qingsun
