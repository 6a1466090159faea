#include "net/request_verb.h"

#include <array>

namespace qingsun {

std::string requestVerb(std::optional<int> method) {
    static constexpr std::array<const char*, 8> kVerbs = {"GET",     "POST",   "HEAD",  "PUT",
                                                          "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    const int index = method.value_or(0);
    return index >= 0 && index < static_cast<int>(kVerbs.size()) ? kVerbs[index] : "GET";
}

}  // namespace qingsun
