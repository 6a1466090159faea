#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "features/content/item_content_state.h"
#include "tests/support/double_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/feature_context.h"
#include "tests/support/wait_until.h"

namespace qingsun::testing {

// The two content tabs in memory against the double, writing into a fresh output folder.
class ContentTest : public DoubleTest {
protected:
    FeatureContext ui{service().config(), service().environment()};
    ItemContentState& state = ui.context.states.get<ItemContentState>();

    std::string output() { return ui.controls.programDirectory(); }

    static std::string taobaoItem(const std::string& id) { return service().url("item_taobao", "/item.htm?id=" + id); }
    static std::string tmallItem(const std::string& id) { return service().url("item_tmall", "/item.htm?id=" + id); }

    // The targets the site was asked for, in order ("/img/a.jpg").
    static std::vector<std::string> targets(std::string_view site) {
        std::vector<std::string> seen;
        for (const SeenRequest& request : service().requests(site)) {
            const std::size_t start = request.requestLine.find(' ') + 1;
            seen.push_back(request.requestLine.substr(start, request.requestLine.rfind(' ') - start));
        }
        return seen;
    }

    // Every entry under a folder by its path relative to it, sorted; folders end in "/".
    static std::vector<std::string> entriesUnder(const std::string& folder) {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            std::string path = entry.path().lexically_relative(folder).string();
            entries.push_back(entry.is_directory() ? path + "/" : path);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // A picture of the double's data, as it serves it.
    static std::string image(const std::string& name) {
        return fileBytes(std::filesystem::path(QINGSUN_SOURCE_DIR) / "double/data/images" / name);
    }

    std::string picture() { return ui.controls.getPicture(mainControl("图片框1")); }
    std::string text(std::string_view control) { return ui.controls.getText(namedControl(WindowId::Main, control)); }
};

}  // namespace qingsun::testing
