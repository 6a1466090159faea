#include <optional>
#include <string>

#include "features/keywords/handlers.h"
#include "features/keywords/hot_tag_state.h"
#include "features/keywords/suggest_answer.h"
#include "settings/config.h"
#include "net/fetch_object.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// Runs on a worker thread with its own copy of the answer, so a newer search may replace the
// answer while this one is still being read. A worker whose search is no longer the newest
// leaves the list to the newer one. Without an answer the list is only cleared: the search has
// said why already.
void loadHotTags(Controls& controls, HotTagState& state, std::uint64_t search, const std::optional<std::string>& answer) {
    std::lock_guard lock(state.filling);
    if (search != state.newestSearch) return;
    const ControlRef list = mainControl("超级列表框1");
    controls.listClear(list);
    if (!answer) return;
    const std::optional<std::vector<HotTag>> tags = parseHotTags(*answer);
    if (!tags) {
        controls.showMessage("无热门标签");
        return;
    }
    int number = 1;
    for (const HotTag& tag : *tags) {
        const int row = controls.listAddRow(list, std::nullopt, std::to_string(number++));
        controls.listSetCell(list, row, 1, tag.kind);
        controls.listSetCell(list, row, 2, tag.name);
    }
}

}  // namespace

void searchKeywordSuggestions(AppContext& context) {
    Controls& controls = context.controls;
    // Not trimmed: a stem of spaces is searched as it is.
    const std::string stem = controls.getText(mainControl("编辑框1"));
    if (stem.empty()) {
        controls.showMessage("没有输入关键词！", "友情提示");
        return;
    }
    const ControlRef list = mainControl("超级列表框关键词1");
    controls.listClear(list);
    const std::string url = suggestionUrl(context.config.hosts.suggest, stem);
    std::optional<std::string> answer;
    std::string failure = "没有配置关键词建议服务（hosts.suggest）";
    if (!url.empty()) {
        const ObjectResult fetched = fetchUrlObject(url, {}, context.network);
        failure = !fetched.error.empty()                       ? fetched.error
                  : fetched.status < 200 || fetched.status >= 300 ? "HTTP " + std::to_string(fetched.status)
                                                                  : std::string();
        if (failure.empty()) answer = sanitizeUtf8(fetched.body);
    }
    // Without an answer there is nothing to say about tags either ("无热门标签" would be a
    // finding): the reason is the message.
    if (!answer) controls.showMessage("关键词建议没有取到：" + failure, std::nullopt, MessageIcon::Warning);

    HotTagState& hotTags = context.states.get<HotTagState>();
    const std::uint64_t search = ++hotTags.newestSearch;
    controls.startWorker("hot tags", [&controls, &hotTags, search, copy = answer] { loadHotTags(controls, hotTags, search, copy); });
    if (!answer) return;

    int number = 1;
    for (const Suggestion& suggestion : parseSuggestions(*answer)) {
        const int row = controls.listAddRow(list, std::nullopt, std::to_string(number++));
        controls.listSetCell(list, row, 1, suggestion.keyword);
        controls.listSetCell(list, row, 2, suggestion.volume);
    }
}

}  // namespace qingsun
