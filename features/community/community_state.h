#pragma once

#include <string>

namespace qingsun {

// What the community tabs keep for the whole run: the fraud date last chosen in the report
// window, as dateTimeText writes it. Closing the window keeps it; "" until a date is chosen.
struct CommunityState {
    std::string fraudDateText;
};

}  // namespace qingsun
