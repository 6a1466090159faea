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
struct ControlSpec {
    std::string_view name;
    ControlKind kind;
    int tab;
    std::string_view parent;
    Rect place;
    std::string_view text;
    unsigned flags = 0;

    bool hidden() const { return flags & kHidden; }
};

struct ColumnSpec {
    std::string title;
    int width = 0;
};

struct WindowSpec {
    WindowId id;
    std::string_view name;
    std::string_view title;
    Rect place;
    std::span<const ControlSpec> controls;
};

struct TabSpec {
    std::string_view caption;
    std::string_view hint;
};

struct MenuSpec {
    std::string_view name;
    std::span<const std::string_view> items;
};

inline constexpr std::string_view kTabControl = "高级选择夹1";

const WindowSpec& windowSpec(WindowId id);
std::span<const WindowSpec> allWindows();
std::optional<WindowId> windowByName(std::string_view name);
std::string_view windowName(WindowId id);
const ControlSpec* findControl(WindowId window, std::string_view name);

std::span<const TabSpec> mainTabs();
std::span<const MenuSpec> popupMenus();
const MenuSpec* findMenu(std::string_view name);

std::vector<std::string> comboItems(const ControlSpec& control);
std::vector<ColumnSpec> listColumns(const ControlSpec& control);

}  // namespace qingsun
