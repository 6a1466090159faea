#include "net/read_url.h"

#include <chrono>
#include <optional>

#include "net/http_exchange.h"
#include "net/request_url.h"

namespace qingsun {

std::string readUrl(std::string_view address, const RequestEnvironment& environment, std::optional<std::chrono::milliseconds> deadline) {
    const std::optional<RequestUrl> parts = parseRequestUrl(address);
    if (!parts) return {};
    ExchangeRequest request;
    request.url = wireUrl(*parts);
    request.http10 = true;
    request.headerLines = {"Accept: */*"};
    // A file the maker has moved is still found; the exchange keeps every hop on http or https.
    request.followRedirects = true;
    request.maxRedirects = 5;
    request.connectTimeout = std::chrono::seconds(10);
    request.idleTimeout = std::chrono::seconds(30);
    request.deadline = deadline;
    ExchangeResponse response = exchange(request, environment);
    // An error page is not the file that was asked for.
    if (response.failure != ExchangeFailure::None || response.status >= 400) return {};
    return std::move(response.body);
}

}  // namespace qingsun
