#pragma once

#include <string>
#include <string_view>

#include "ui/context.h"
#include "data/json_document.h"

namespace qingsun {

// The address of one result page of the mobile search; empty when no search host is configured.
std::string searchPageUrl(std::string_view host, std::string_view keyword, long long page);

// What came back for one result page: a result page; an answer that is none (a block, login or
// verification page, a changed layout); or no answer at all.
enum class PageOutcome { ResultPage, NotAResultPage, Unreachable };

// What became of one result page: the service answered with one, or why it did not.
struct PageFetch {
    bool answered = false;  // a JSON page came back, whatever it held
    PageOutcome outcome = PageOutcome::Unreachable;
    std::string problem;  // when not a result page: "711 发送请求失败!", "503 Service Unavailable", ...
};

// Fetches one result page into the document. A failed request, an answer that is not JSON or a
// missing search host all leave a document whose "listItem" counts 0, and say so.
PageFetch loadSearchPage(JsonDocument& document, const AppContext& context, std::string_view keyword, long long page);

// Tells the user that not one page could be fetched, with the reason of the last failure, so
// that a dead network never reads as "nothing found".
void reportSearchUnreachable(Controls& controls, const PageFetch& last);

}  // namespace qingsun
