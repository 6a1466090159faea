#pragma once

#include <optional>
#include <string>

namespace qingsun {

// The methods a request routine can send.
enum class HttpMethod { Get, Post, Head, Put, Options, Delete, Trace, Connect };

// The verb of a method as it goes into the request line; an omitted method, or a value outside
// the list (as a cast from stored data could make), is GET.
std::string requestVerb(std::optional<HttpMethod> method);

}  // namespace qingsun
