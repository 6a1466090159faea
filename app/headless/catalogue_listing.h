#pragma once

#include <optional>
#include <string>

#include "ui/catalogue.h"

namespace qingsun {

// What `--list [WINDOW]` prints: one TSV table (escaped as --dump escapes, title row first)
// with the columns window, name, kind, tab and text. Each window has a row of kind "window"
// (its title as text), then one row per control in catalogue order; the tab is the page of
// 高级选择夹1 that holds the control, or "-". The text is the caption; for a combo box its items,
// for the tab control its pages, and for a list its column titles, each joined by "|" in index
// order. The popup menus follow, kind "menu", their items as text. Without a window every
// window is listed; the menus belong to MainWindow's lists and come with it.
std::string catalogueListing(std::optional<WindowId> window);

}  // namespace qingsun
