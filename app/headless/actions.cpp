/*
 * Holds the fixed table of actions the headless command line accepts, in the order --help shows
 * them, and looks one up by its exact name.
 */
#include "app/headless/actions.h"

namespace qingsun {

namespace {

constexpr HeadlessAction kActions[] = {
    {"--set", "CONTROL=TEXT", "set the text of an edit box"},
    {"--select", "CONTROL=INDEX", "pick a combo-box item, a list row or a tab of 高级选择夹1 (from 0)"},
    {"--date", "CONTROL=YYYY-MM-DD[THH:MM:SS]", "set a date box"},
    {"--click", "CONTROL", "click a button"},
    {"--right-click", "CONTROL[=ROW]", "right-click a list, on that row or on an empty area"},
    {"--menu", "CAPTION", "choose an item of the popup menu the last right click showed"},
    {"--window", "NAME", "open AccountReportWindow or ShopComplaintWindow; MainWindow closes it"},
    {"--wait", "", "wait until every background worker has ended"},
    {"--dump", "CONTROL[=FORMAT]", "print a control; a list as tsv (default), csv or json"},
    {"--clipboard", "", "print the clipboard text, or the size of the picture on it"},
};

}  // namespace

std::span<const HeadlessAction> headlessActions() { return kActions; }

// A linear scan with exact, case-sensitive comparison; "--Set" or "set" gives nullptr, which the
// driver reports as an unknown action.
const HeadlessAction* findHeadlessAction(std::string_view name) {
    for (const HeadlessAction& action : kActions)
        if (action.name == name) return &action;
    return nullptr;
}

}  // namespace qingsun
