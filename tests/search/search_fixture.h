#pragma once

#include <string>
#include <vector>

#include "tests/support/double_process.h"
#include "tests/support/feature_context.h"

namespace qingsun::testing {

// The search tabs in memory against the double; each test starts with an empty request log.
class SearchTest : public DoubleTest {
protected:
    FeatureContext ui{service().config(), service().environment()};

    std::vector<std::string> searchRequestLines() const {
        std::vector<std::string> lines;
        for (const SeenRequest& request : service().requests("search")) lines.push_back(request.requestLine);
        return lines;
    }

    // The column of every row, top to bottom.
    std::vector<std::string> column(std::string_view list, int index) {
        std::vector<std::string> cells;
        for (const auto& row : ui.rows(list)) cells.push_back(row.at(index));
        return cells;
    }
};

// The id the double gives the item at `place` of `page` of its first keyword, 连衣裙.
inline std::string dressId(int page, int place) { return std::to_string(600000000000LL + page * 100 + place); }

inline std::vector<std::string> numbered(int count) {
    std::vector<std::string> numbers;
    for (int n = 1; n <= count; ++n) numbers.push_back(std::to_string(n));
    return numbers;
}

}  // namespace qingsun::testing
