#pragma once

#include <optional>
#include <string>

namespace qingsun {

// The verb of a request routine's method number: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS,
// 5 DELETE, 6 TRACE, 7 CONNECT; an omitted or unknown number gives GET.
std::string requestVerb(std::optional<int> method);

}  // namespace qingsun
