/*
 * Runs the headless actions one after another against the in-memory controls and keeps track of
 * the current window. run checks each name against the action table and takes the following word
 * as its argument when the action has one. It hands both to perform, which validates the named
 * control through control() and then changes its state or raises the event a user's input would.
 * Any bad input throws Failure, which run turns into a message and exit status 2.
 */
#include "app/headless/driver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <utility>

#include "app/events.h"
#include "app/headless/actions.h"
#include "app/headless/table_format.h"
#include "settings/escaped_text.h"

namespace qingsun {

namespace {

using K = ControlKind;

// Splits "NAME=VALUE"; the value is empty (and absent) without "=".
std::pair<std::string, std::optional<std::string>> splitAssignment(const std::string& argument) {
    // Only the first "=" splits, so "box=a=b" gives name "box" and value "a=b", and "box=" gives
    // an empty but present value.
    auto equals = argument.find('=');
    if (equals == std::string::npos) return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    // from_chars must consume the whole text: "12" gives 12, while "12x", " 12", "+12", "" or a
    // number beyond int give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// YYYY-MM-DD with an optional THH:MM:SS.
std::optional<DateTime> parseDate(const std::string& text) {
    DateTime date;
    int consumed = 0;
    // %n records how many characters the date took. The time part is parsed only when characters
    // remain, and it must then end the text exactly.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &date.year, &date.month, &date.day, &consumed) != 3) return {};
    if (consumed != static_cast<int>(text.size())) {
        int more = 0;
        if (std::sscanf(text.c_str() + consumed, "T%2d:%2d:%2d%n", &date.hour, &date.minute, &date.second, &more) != 3 ||
            consumed + more != static_cast<int>(text.size()))
            return {};
    }
    // Each field is checked on its own, so a day of 31 passes in any month.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.hour > 23 || date.minute > 59 ||
        date.second > 59)
        return {};
    return date;
}

std::string dateText(const DateTime& date) {
    char text[32];
    // Always prints the full form with seconds, zero-padded, whether or not the date was given
    // with a time.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return text;
}

}  // namespace

HeadlessDriver::HeadlessDriver(InMemoryControls& controls, AppContext& context, std::ostream& out, std::ostream& err)
    : controls_(controls), context_(context), out_(out), err_(err) {}

int HeadlessDriver::run(const std::vector<std::string>& actions) {
    try {
        for (size_t i = 0; i < actions.size(); ++i) {
            const std::string& action = actions[i];
            // An action that takes an argument consumes the next word whatever it is, even one
            // that starts with "--".
            const HeadlessAction* known = findHeadlessAction(action);
            if (!known) throw Failure{"unknown action " + action};
            std::string argument;
            if (!known->argument.empty()) {
                if (i + 1 >= actions.size()) throw Failure{action + " needs an argument"};
                argument = actions[++i];
            }
            // A skipped action has still consumed its argument above, so the following words stay
            // paired with their actions.
            if (!stoppedBy() || action == "--dump" || action == "--clipboard") perform(action, argument);
            out_.flush();
            // An exit requested by a handler ends the run at once with its code, and any remaining
            // actions do not run.
            if (auto code = controls_.exitRequested()) return *code;
        }
        // A signal that arrived during the last action still sets the status, e.g. 130 for SIGINT
        // (2).
        if (const int signal = stoppedBy()) return 128 + signal;
    } catch (const Failure& failure) {
        out_.flush();
        err_ << "qingsun: " << failure.message << '\n';
        err_.flush();
        return 2;
    }
    return 0;
}

const ControlEntry& HeadlessDriver::control(std::string_view name, std::initializer_list<ControlKind> kinds) const {
    const ControlEntry* entry = findControl(current_, name);
    if (!entry) throw Failure{"no control " + std::string(name) + " in " + std::string(windowName(current_))};
    // An empty kinds list accepts any control; dump relies on this.
    if (kinds.size() && std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end())
        throw Failure{std::string(name) + " cannot take this action"};
    return *entry;
}

void HeadlessDriver::raise(std::string_view source, EventKind event, std::string_view menu) {
    // Clearing first keeps a stop left over from an earlier event from ending this handler.
    controls_.clearStop();
    // A signal that came just before the handler starts still stops it.
    if (stoppedBy()) controls_.requestStop();
    dispatchEvent(context_, current_, source, event, menu);
}

void HeadlessDriver::perform(const std::string& action, const std::string& argument) {
    auto [name, value] = splitAssignment(argument);
    if (action == "--set") {
        if (!value) throw Failure{"--set needs CONTROL=TEXT"};
        control(name, {K::Edit});
        controls_.setText({current_, name}, *value);
    } else if (action == "--select") {
        const ControlEntry& entry = control(name, {K::ComboBox, K::TabControl, K::ListView});
        // A missing or unparsable index becomes -1, so it fails with the same error as an index
        // past the end.
        const int index = value ? parseInt(*value).value_or(-1) : -1;
        // The range depends on the kind: the main tabs, the list's current rows or the combo's
        // catalogue items.
        int count = entry.kind == K::TabControl ? static_cast<int>(mainTabs().size())
                    : entry.kind == K::ListView ? controls_.listRowCount({current_, name})
                                                : static_cast<int>(comboItems(entry).size());
        if (index < 0 || index >= count) throw Failure{"no item " + value.value_or("") + " in " + name};
        if (entry.kind == K::ListView) {
            // A list row always raises SelectionChanged, even when that row was already selected.
            controls_.listSelectRow({current_, name}, index);
            raise(name, EventKind::SelectionChanged);
        } else {
            // As in the window, a tab or combo item that is already the selection changes
            // nothing and raises nothing.
            const bool changed = controls_.getSelection({current_, name}) != index;
            if (entry.kind == K::TabControl) controls_.selectTab(index);
            else controls_.selectItem({current_, name}, index);
            if (changed) raise(name, entry.kind == K::TabControl ? EventKind::TabChanged : EventKind::SelectionChanged);
        }
    } else if (action == "--date") {
        control(name, {K::DateBox});
        auto date = value ? parseDate(*value) : std::nullopt;
        if (!date) throw Failure{"--date needs CONTROL=YYYY-MM-DD[THH:MM:SS]"};
        controls_.setDate({current_, name}, *date);
        raise(name, EventKind::DateChanged);
    } else if (action == "--click") {
        // The whole argument is the control name, so a name containing "=" is not split.
        control(argument, {K::Button});
        raise(argument, EventKind::Click);
    } else if (action == "--right-click") {
        control(name, {K::ListView});
        if (value) {
            auto row = parseInt(*value);
            if (!row || *row < 0 || *row >= controls_.listRowCount({current_, name}))
                throw Failure{"no row " + *value + " in " + name};
            controls_.listSelectRow({current_, name}, *row);
        }
        // A menu left over from an earlier right click is dropped, so --menu sees only what this
        // click shows.
        controls_.takeShownMenu();
        raise(name, EventKind::RightClick);
    } else if (action == "--menu") {
        // Taking the menu consumes it, so a second --menu after one right click fails.
        auto shown = controls_.takeShownMenu();
        if (!shown || std::find(shown->items.begin(), shown->items.end(), argument) == shown->items.end())
            throw Failure{"no menu item " + argument + " is shown"};
        raise(argument, EventKind::MenuChosen, shown->name);
    } else if (action == "--window") {
        auto window = windowByName(argument);
        if (!window) throw Failure{"no window " + argument};
        // An open entry window is closed first; another one opens as its button would.
        if (current_ != WindowId::Main) controls_.closeWindow(current_);
        current_ = WindowId::Main;
        if (*window != WindowId::Main) {
            // The entry window's button is clicked while MainWindow is current, and only then does
            // the new window become current.
            raise(*window == WindowId::AccountReport ? "按钮_曝光" : "按钮店铺曝光", EventKind::Click);
            current_ = *window;
        }
    } else if (action == "--wait") {
        // Looked at in short steps, so that a signal also stops the workers.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(30);
        bool stopped = false;
        // Waits in 200 ms slices. The first slice that sees a signal stops all workers once, and
        // after 30 minutes the wait fails.
        while (!controls_.waitForWorkers(std::chrono::milliseconds(200))) {
            if (stoppedBy() && !std::exchange(stopped, true)) controls_.stopAllWorkers();
            if (std::chrono::steady_clock::now() > deadline) throw Failure{"workers did not end"};
        }
    } else if (action == "--clipboard") {
        // A picture is told by its size, as a picture box is dumped.
        const Bytes picture = controls_.clipboardPicture();
        if (picture.empty()) {
            out_ << escapedText(controls_.clipboardText(), EscapeStyle::Lines) << '\n';
        } else {
            out_ << "picture " << picture.size();
            // When the size cannot be read from the bytes, only the byte count is printed.
            if (auto size = controls_.pictureSize(picture)) out_ << ' ' << size->width << 'x' << size->height;
            out_ << '\n';
        }
    } else if (action == "--dump") {
        dump(argument);
    }
}

void HeadlessDriver::dump(const std::string& argument) {
    auto [name, format] = splitAssignment(argument);
    // Any kind may be dumped; a format after "=" matters only for lists.
    const ControlEntry& entry = control(name, {});
    auto state = controls_.snapshot({current_, name});
    switch (entry.kind) {
    case K::ComboBox:
    // Combo boxes and the tab control print their selected index, not its text.
    case K::TabControl: out_ << state.selection << '\n'; break;
    case K::ListView: {
        auto tableFormat = tableFormatByName(format.value_or("tsv"));
        // This is reached only when a format was given, so *format is present.
        if (!tableFormat) throw Failure{"no list format " + *format + " (tsv, csv or json)"};
        std::vector<std::string> titles;
        for (const auto& column : state.columns) titles.push_back(column.title);
        out_ << formatTable(titles, state.rows, *tableFormat);
        break;
    }
    case K::PictureBox:
        out_ << state.picture.size();
        if (state.pictureSize) out_ << ' ' << state.pictureSize->width << 'x' << state.pictureSize->height;
        out_ << '\n';
        break;
    case K::DateBox: out_ << dateText(state.date) << '\n'; break;
    case K::ProgressBar: out_ << state.progressPosition << '/' << state.progressMaximum << '\n'; break;
    case K::Browser: out_ << escapedText(state.browserUrl) << '\n'; break;
    case K::LineChart: out_ << state.chart.toJson() << '\n'; break;
    // Texts come from servers (reviews, the maker's notice): their lines and tabs print as they
    // are, any other control escaped.
    default: out_ << escapedText(state.text, EscapeStyle::Lines) << '\n'; break;
    }
}

}  // namespace qingsun
