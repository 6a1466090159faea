/*
 * Runs the track subcommands: run dispatches on the first word, parses the rest into the
 * name-value pairs that command allows, and calls one method per command. Parsing and option
 * checks keep only the first problem in problem_ and go on with empty values; every command checks
 * problem_ before opening the history, so a bad command line exits with 2 and never touches the
 * store. History or file failures print a message and exit with 1. The run command builds a
 * program over in-memory controls and prints each check as it finishes.
 */
#include "app/track_command.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <ostream>

#include "app/headless/table_format.h"
#include "app/program.h"
#include "features/tracking/history_place.h"
#include "features/tracking/history_store.h"
#include "features/tracking/history_tables.h"
#include "features/tracking/tracked_run.h"
#include "settings/escaped_text.h"
#include "ui/file_write.h"
#include "ui/host_files.h"
#include "ui/local_time.h"
#include "ui/memory_controls.h"
#include "ui/workbook_file.h"

namespace qingsun {

namespace {

using Values = std::map<std::string, std::string>;

class TrackCommand {
public:
    TrackCommand(Config config, RequestEnvironment network, std::ostream& out, std::ostream& err)
        : config_(std::move(config)), network_(std::move(network)), out_(out), err_(err) {}

    int run(const std::vector<std::string>& words) {
        // Refused at once with its own message, since there is no command name yet to put in front
        // of a recorded problem.
        if (words.empty()) return malformed("track needs a command: add, remove, list, run or history");
        command_ = words[0];
        if (command_ == "add") return add(namedValues(words, {"--keyword", "--item", "--kind"}));
        if (command_ == "remove") return remove(namedValues(words, {"--keyword", "--item", "--kind"}));
        if (command_ == "list") return list(namedValues(words, {"--format"}));
        if (command_ == "run") return runChecks(namedValues(words, {"--pause"}));
        if (command_ == "history") return history(namedValues(words, {"--item", "--keyword", "--format", "--output"}));
        return malformed("track: unknown command " + command_);
    }

private:
    // The first thing wrong with the command line; reading goes on with empty values, and the
    // command stops before it touches the history.
    void refuse(const std::string& reason) {
        if (problem_.empty()) problem_ = "track " + command_ + ": " + reason;
    }

    int malformed(const std::string& reason = {}) {
        // An explicit reason wins, as for an empty or unknown command; otherwise the first
        // recorded problem is printed.
        err_ << "qingsun: " << (reason.empty() ? problem_ : reason) << "\n(see qingsun --help)\n";
        return 2;
    }

    // "--name VALUE" (or "--name=VALUE") pairs after the command; each allowed name at most once.
    Values namedValues(const std::vector<std::string>& words, std::initializer_list<std::string_view> allowed) {
        Values values;
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string name = words[i];
            std::optional<std::string> value;
            // Only words starting with -- are split, at the first =: "--item=a=b" gives name
            // --item and value "a=b", while "x=1" stays whole and is refused as unknown.
            if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                refuse("unknown option " + name);
                // Parsing stops at the first bad word; the pairs read so far are returned, but the
                // command will exit with 2.
                break;
            }
            if (!value) {
                if (i + 1 >= words.size()) {
                    refuse(name + " needs a value");
                    break;
                }
                // The next word is taken as the value even if it starts with --, so "--item
                // --kind" makes "--kind" the item.
                value = words[++i];
            }
            // emplace keeps the first value of a repeated name and reports false for the second.
            if (!values.emplace(name, *value).second) refuse(name + " given twice");
        }
        return values;
    }

    std::string required(const Values& values, const char* name) {
        auto found = values.find(name);
        // A present but empty value, as from "--item=", counts as missing.
        if (found != values.end() && !found->second.empty()) return found->second;
        refuse(std::string(name) + " is needed");
        return {};
    }

    std::optional<RankKind> kindOption(const Values& values) {
        auto found = values.find("--kind");
        if (found == values.end()) return std::nullopt;
        auto kind = rankKindFromName(found->second);
        // The nullopt is returned as well; callers check problem_ before relying on it.
        if (!kind) refuse("--kind is organic or paid, not " + found->second);
        return kind;
    }

    // The history, or nullopt after saying why it cannot be used.
    std::unique_ptr<HistoryStore> open() {
        // Failure comes back as a null store together with an error text.
        HistoryStore::Opened opened = HistoryStore::open(historyFilePath(config_));
        if (!opened.store) err_ << "qingsun: " << opened.error << '\n';
        return std::move(opened.store);
    }

    int failed(const std::string& error) {
        err_ << "qingsun: " << error << '\n';
        return 1;
    }

    int add(const Values& values) {
        const RankQuery query{required(values, "--keyword"), required(values, "--item"),
                              kindOption(values).value_or(RankKind::Organic)};
        if (!problem_.empty()) return malformed();
        auto store = open();
        if (!store) return 1;
        // added.value tells a new entry from one already tracked; both exit with 0.
        auto added = store->addTracked(query, epochSecondsNow());
        if (!added) return failed(added.error);
        out_ << (added.value ? "tracking\t" : "already tracked\t") << query.keyword << '\t' << query.itemId << '\t'
             << rankKindName(query.kind) << '\n';
        return 0;
    }

    int remove(const Values& values) {
        const std::string keyword = required(values, "--keyword");
        const std::string item = required(values, "--item");
        // Without --kind the removal covers every kind, which the output line shows as "all".
        const std::optional<RankKind> kind = kindOption(values);
        if (!problem_.empty()) return malformed();
        auto store = open();
        if (!store) return 1;
        auto removed = store->removeTracked(keyword, item, kind);
        if (!removed) return failed(removed.error);
        // Removing nothing exits with 1, the same as a store failure.
        if (removed.value == 0) return failed("not tracked: " + keyword + " " + item);
        out_ << "removed\t" << keyword << '\t' << item << '\t' << (kind ? rankKindName(*kind) : "all") << '\n';
        return 0;
    }

    TableFormat formatOption(const Values& values) {
        auto found = values.find("--format");
        if (found == values.end()) return TableFormat::Tsv;
        auto format = tableFormatByName(found->second);
        if (!format) refuse("--format is tsv, csv or json, not " + found->second);
        // The TSV fallback only supplies a value; after the refusal, list exits before using it.
        return format.value_or(TableFormat::Tsv);
    }

    int list(const Values& values) {
        const TableFormat format = formatOption(values);
        if (!problem_.empty()) return malformed();
        auto store = open();
        if (!store) return 1;
        auto listed = store->listTracked();
        if (!listed) return failed(listed.error);
        const SheetTable table = trackedTable(listed.value);
        out_ << formatTable(table.titles, table.rows, format);
        return 0;
    }

    int runChecks(const Values& values) {
        int pause = config_.history.pauseSeconds;
        if (auto found = values.find("--pause"); found != values.end()) {
            const std::string& text = found->second;
            // from_chars must consume the whole text, so "5s", an empty value or one beyond int
            // range is refused; "-1" parses but fails the range check.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pause);
            if (error != std::errc() || end != text.data() + text.size() || pause < 0 || pause > 3600)
                refuse("--pause is a number of seconds from 0 to 3600, not " + text);
        }
        if (!problem_.empty()) return malformed();
        // Message boxes raised during the run go to err_ as an escaped title and text, one per
        // line, instead of windows.
        InMemoryControls::Sinks sinks{[this](std::string_view title, std::string_view text, MessageIcon) {
                                          err_ << escapedText(title) << '\t' << escapedText(text) << '\n';
                                      },
                                      {}, false};
        const OutputPlace output{config_.output.dir, runningProgramFolder()};
        Program<InMemoryControls> program(config_, network_, output, sinks);
        // Called after each check and flushed, so its line appears at once; a check whose record
        // failed is still printed, with the error on err_.
        const TrackedRun run = runTrackedChecks(program.context(), pause, [this](const RankCheck& check, const std::string& recordError) {
            out_ << checkLine(check) << '\n' << std::flush;
            if (!recordError.empty()) err_ << "qingsun: " << recordError << '\n';
        });
        if (!run.error.empty()) return failed(run.error);
        // An error that stopped the run exits with 1; otherwise the exit status is 1 only when
        // some check could not be recorded.
        return run.unrecorded ? 1 : 0;
    }

    int history(const Values& values) {
        const std::string item = required(values, "--item");
        std::optional<std::string> keyword;
        if (auto found = values.find("--keyword"); found != values.end()) keyword = found->second;
        // Read as a plain name rather than through formatOption, because xlsx is a workbook and
        // has no TableFormat.
        const auto formatName = values.contains("--format") ? values.at("--format") : std::string("tsv");
        const auto output = values.find("--output");
        const bool workbook = formatName == "xlsx";
        // A workbook has no text form to print, so it needs a file.
        if (workbook && output == values.end()) refuse("--format xlsx needs --output FILE");
        const std::optional<TableFormat> format = workbook ? std::nullopt : tableFormatByName(formatName);
        if (!workbook && !format) refuse("--format is tsv, csv, json or xlsx, not " + formatName);
        if (!problem_.empty()) return malformed();
        auto store = open();
        if (!store) return 1;
        auto checks = store->history(item, keyword);
        if (!checks) return failed(checks.error);
        const SheetTable table = historyTable(checks.value);
        // Here format is always set: xlsx without --output was refused above.
        if (output == values.end()) {
            out_ << formatTable(table.titles, table.rows, *format);
            return 0;
        }
        const FileWrite written = workbook ? writeWorkbook(output->second, table)
                                           : writeFileAtomically(output->second, formatTable(table.titles, table.rows, *format));
        if (!written) return failed(written.error);
        return 0;
    }

    Config config_;
    RequestEnvironment network_;
    std::ostream& out_;
    std::ostream& err_;
    std::string command_;
    std::string problem_;
};

}  // namespace

int runTrackCommand(const std::vector<std::string>& words, Config config, RequestEnvironment network,
                    std::ostream& out, std::ostream& err) {
    // A fresh object per call, so command_ and problem_ start empty each time.
    return TrackCommand(std::move(config), std::move(network), out, err).run(words);
}

std::string trackUsageText() {
    return "Rank tracking (the history file is history.path, else history.sqlite in the per-user data folder):\n"
           "  qingsun track add --keyword K --item ID [--kind organic|paid]\n"
           "  qingsun track remove --keyword K --item ID [--kind organic|paid]\n"
           "  qingsun track list [--format tsv|csv|json]\n"
           "  qingsun track run [--pause SECONDS]\n"
           "  qingsun track history --item ID [--keyword K] [--format tsv|csv|json|xlsx --output FILE]\n"
           "  Exit status: 0 when the command did its work (every check ran, whatever it found),\n"
           "  1 when the history could not be read or written, 2 for a malformed command line.\n";
}

}  // namespace qingsun
