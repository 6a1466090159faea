#include "net/read_url.h"

#include <chrono>

#include "net/http_exchange.h"

namespace qingsun {

std::string readUrl(std::string_view address, const RequestEnvironment& environment) {
    ExchangeRequest request;
    request.url = std::string(address);
    request.http10 = true;
    request.headerLines = {"Accept: */*"};
    request.followRedirects = false;
    request.connectTimeout = std::chrono::seconds(30);
    request.idleTimeout = std::chrono::seconds(60);
    ExchangeResponse response = exchange(request, environment);
    // An error page is not the file that was asked for.
    if (response.failure != ExchangeFailure::None || response.status >= 400) return {};
    return std::move(response.body);
}

}  // namespace qingsun
