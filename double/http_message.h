#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "double/connection.h"

namespace qingsun::fake {

struct HttpRequest {
    std::string method;
    std::string target;   // as sent; an absolute-form target keeps its scheme and host
    std::string version;
    std::vector<std::string> headerLines;  // as sent, without "\r\n"
    std::string head;     // request line and header lines, each with "\r\n"
    std::string body;
    std::string path;     // the target's path, without query or scheme and host
    std::string query;    // after '?', undecoded

    std::string site;
    int port = 0;
    bool tls = false;
    std::string peer;     // the client's address

    // The first header of that name (letter case ignored), value trimmed.
    std::optional<std::string> header(std::string_view name) const;
    // Query values, percent-decoded as UTF-8 ('+' stays a plus sign).
    std::optional<std::string> queryValue(std::string_view name) const;
    std::vector<std::string> queryValues(std::string_view name) const;
    // A query value exactly as sent, escapes and all.
    std::optional<std::string> rawQueryValue(std::string_view name) const;
    // The same for an "a=1&b=2" form body.
    std::optional<std::string> formValue(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string reason;                  // empty: the usual phrase for the status
    std::vector<std::string> headerLines;  // "Name: value", sent as written
    std::string body;

    static HttpResponse text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
    HttpResponse& with(std::string line);
};

enum class ReadResult { Ok, Closed, Malformed };

// Reads one request from the connection (head and a Content-Length or chunked body).
ReadResult readRequest(Connection& connection, std::string& pending, HttpRequest& request);

// The status line and head of a response, with Content-Length and, when closing,
// "Connection: close".
std::string responseHead(const HttpResponse& response, std::size_t contentLength, bool closing);

std::string reasonPhrase(int status);

}  // namespace qingsun::fake
