#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qingsun {

// What the community tabs keep for the whole run: the fraud date last chosen in the report
// window, as dateTimeText writes it. Closing the window keeps it; "" until a date is chosen.
struct CommunityState {
    std::string fraudDateText;
    // The last report whose outcome was unknown (sent, then no answer or the user's stop): its
    // table and every column's value as sent. The same report sent again is looked for first.
    struct UnsureReport {
        std::string table;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::optional<UnsureReport> unsureReport;
};

}  // namespace qingsun
