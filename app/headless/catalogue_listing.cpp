/*
 * Builds the --list table from the UI catalogue. Each selected window adds a title row and then
 * one row per control, and MainWindow also brings the popup menus. The text column depends on the
 * control's kind: combo items, tab captions or list column titles, joined with "|". The finished
 * rows go through formatTable as TSV.
 */
#include "app/headless/catalogue_listing.h"

#include <vector>

#include "app/headless/table_format.h"

namespace qingsun {

namespace {

// Both label kinds print "label", and a value outside the enumerators falls through to "?".
std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button: return "button";
    case ControlKind::Edit: return "edit";
    case ControlKind::TransparentLabel:
    case ControlKind::Label: return "label";
    case ControlKind::ComboBox: return "combo";
    case ControlKind::ListView: return "list";
    case ControlKind::GroupBox: return "group";
    case ControlKind::PictureBox: return "picture";
    case ControlKind::ProgressBar: return "progress";
    case ControlKind::DateBox: return "date";
    case ControlKind::TabControl: return "tabs";
    case ControlKind::Browser: return "browser";
    case ControlKind::LineChart: return "chart";
    }
    return "?";
}

// Joins with "|" and no trailing separator: {"a","b","c"} gives "a|b|c", one item gives itself and
// none gives the empty text.
template <typename Items>
std::string joined(const Items& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += '|';
        text += item;
    }
    return text;
}

// Every tab control lists the pages of mainTabs, whichever control it is.
std::string controlText(const ControlEntry& control) {
    switch (control.kind) {
    case ControlKind::ComboBox: return joined(comboItems(control));
    case ControlKind::TabControl: {
        std::vector<std::string_view> captions;
        for (const TabEntry& tab : mainTabs()) captions.push_back(tab.caption);
        return joined(captions);
    }
    case ControlKind::ListView: {
        std::vector<std::string> titles;
        for (const ColumnEntry& column : listColumns(control)) titles.push_back(column.title);
        return joined(titles);
    }
    default: return std::string(control.text);
    }
}

void addWindow(const WindowEntry& window, std::vector<std::vector<std::string>>& rows) {
    const std::string name(window.name);
    rows.push_back({name, name, "window", "-", std::string(window.title)});
    for (const ControlEntry& control : window.controls)
        rows.push_back({name, std::string(control.name), std::string(kindName(control.kind)),
                        control.tab < 0 ? "-" : std::to_string(control.tab), controlText(control)});
}

}  // namespace

// With no window, every window is listed and the menu rows follow all of them; with a window other
// than Main, the menu rows are left out.
std::string catalogueListing(std::optional<WindowId> window) {
    std::vector<std::vector<std::string>> rows;
    for (const WindowEntry& entry : allWindows())
        if (!window || *window == entry.id) addWindow(entry, rows);
    if (!window || *window == WindowId::Main)
        for (const MenuEntry& menu : popupMenus())
            rows.push_back({std::string(windowName(WindowId::Main)), std::string(menu.name), "menu", "-", joined(menu.items)});
    return formatTable({"window", "name", "kind", "tab", "text"}, rows, TableFormat::Tsv);
}

}  // namespace qingsun
