#pragma once

#include <string>
#include <string_view>

#include "ui/context.h"

namespace qingsun {

// The header text of every call to the reputation service's JSON endpoints: nine lines, each
// ended by CR LF, as the service's own pages send them. It holds Accept, Referer,
// Accept-Language, User-Agent and Content-Type, so the request routine adds none of its own.
std::string serviceRequestHeaders(std::string_view host);

// Loads a page of the service (`path`, e.g. "/credit2") into the hidden browser, lets it run for
// three seconds and reads the cookie text its scripts see; "" when it did not load. With no
// service configured nothing is loaded.
std::string readServiceCookie(AppContext& context, std::string_view path);

// POSTs `body` to a JSON endpoint of the service with the page's cookie and the service's
// header text, and returns the answer with its escapes resolved ("" on any failure).
std::string askService(AppContext& context, std::string_view path, std::string body, std::string& cookie);

}  // namespace qingsun
