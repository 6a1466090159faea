/*
 * Lookups over the static tables kWindows, kTabs and kMenus: windows by id or name, controls by
 * name within one window, menus by name, and the combo items and list-view columns packed into a
 * control's text with "|" between them. Name searches are linear and return the first match, or
 * nullopt or nullptr when nothing matches.
 */
#include "ui/catalogue.h"

#include "ui/catalogue_table.h"

#include <array>

namespace qingsun {

namespace {

using namespace catalogue;

// Empty text gives no parts; otherwise n bars give n + 1 parts with empty ones kept, so "a||b"
// gives "a", "", "b".
std::vector<std::string_view> splitItems(std::string_view text) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

// Indexes the table by the enum's value, so kWindows must list its windows in WindowId order.
const WindowEntry& windowEntry(WindowId id) { return kWindows[static_cast<int>(id)]; }

std::span<const WindowEntry> allWindows() { return kWindows; }

std::optional<WindowId> windowByName(std::string_view name) {
    for (const auto& window : kWindows)
        if (window.name == name) return window.id;
    return std::nullopt;
}

std::string_view windowName(WindowId id) { return windowEntry(id).name; }

const ControlEntry* findControl(WindowId window, std::string_view name) {
    for (const auto& control : windowEntry(window).controls)
        if (control.name == name) return &control;
    return nullptr;
}

std::span<const TabEntry> mainTabs() { return kTabs; }

std::span<const MenuEntry> popupMenus() { return kMenus; }

const MenuEntry* findMenu(std::string_view name) {
    for (const auto& menu : kMenus)
        if (menu.name == name) return &menu;
    return nullptr;
}

std::vector<std::string> comboItems(const ControlEntry& control) {
    std::vector<std::string> items;
    // Controls of any other kind give an empty list, as their text is a caption.
    if (control.kind != ControlKind::ComboBox) return items;
    for (auto item : splitItems(control.text)) items.emplace_back(item);
    return items;
}

std::vector<ColumnEntry> listColumns(const ControlEntry& control) {
    std::vector<ColumnEntry> columns;
    if (control.kind != ControlKind::ListView) return columns;
    for (auto column : splitItems(control.text)) {
        // Splits at the last space so titles may hold spaces: "Item name 120" gives title "Item
        // name", width 120.
        auto space = column.rfind(' ');
        columns.push_back({std::string(column.substr(0, space)), std::stoi(std::string(column.substr(space + 1)))});
    }
    return columns;
}

}  // namespace qingsun
