#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Pieces of a request address for the routine that connects by host and port itself.
// A text without a scheme is read as an http:// address.

// The host, lower-cased; with keepPort the ":port" stays on it ("a.com:8080").
std::string urlHost(std::string_view url, bool keepPort = false);

// The explicit port, or 443 for https and 80 otherwise.
int urlPort(std::string_view url);

// The path with its query ("/x?y=1"), exactly as written; "/" when the address has none.
std::string urlPath(std::string_view url);

}  // namespace qingsun
