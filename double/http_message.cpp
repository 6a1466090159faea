/*
 * Parses HTTP/1.1 requests off a connection and builds response heads. readRequest keeps any bytes
 * that arrived past one request in the caller's `pending` buffer, so the next call on the same
 * connection starts from them; fill, take and takeLine all read into that buffer and consume from
 * its front. The head is split into method, target, version and header lines, the target into path
 * and query, and a chunked or Content-Length body is read after it. The HttpRequest lookups then
 * walk headerLines or the raw query or body on each call, decoding only the value that matches.
 */
#include "double/http_message.h"

#include <charconv>

#include "text/text_helpers.h"
#include "text/url_codec.h"

namespace qingsun::fake {

namespace {

// Caps on buffered head bytes (1 MiB) and on one body (256 MiB); past either, the request is
// reported Malformed instead of being buffered further.
constexpr std::size_t kHeadLimit = 1 << 20;
constexpr std::size_t kBodyLimit = std::size_t{256} << 20;

// "a=1&&b" gives ("a","1") and ("b",""): empty pieces between '&' are dropped, and a piece without
// '=' gets an empty value. The views point into `text`, so it must outlive the result. Callers
// compare keys undecoded.
std::vector<std::pair<std::string_view, std::string_view>> splitPairs(std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::size_t from = 0;
    while (from <= text.size() && !text.empty()) {
        std::size_t end = text.find('&', from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(from, end - from);
        const std::size_t equals = piece.find('=');
        if (!piece.empty())
            pairs.emplace_back(piece.substr(0, equals),
                               equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1));
        from = end + 1;
    }
    return pairs;
}

// Appends one read of up to 16 KiB to `pending`; false when the read returns zero or less, that is
// on end of stream or error.
bool fill(Connection& connection, std::string& pending) {
    char buffer[16384];
    const long got = connection.read(buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// Takes exactly `size` bytes off the front of what arrived, reading more as needed.
bool take(Connection& connection, std::string& pending, std::size_t size, std::string& out) {
    // Reads until enough bytes are buffered; a close before then fails and leaves what did arrive
    // in `pending`.
    while (pending.size() < size)
        if (!fill(connection, pending)) return false;
    out.append(pending, 0, size);
    pending.erase(0, size);
    return true;
}

// Returns the line without its CRLF. It gives up once more than kHeadLimit bytes are pending with
// no CRLF, so a chunk-size or trailer line cannot grow without bound.
bool takeLine(Connection& connection, std::string& pending, std::string& line) {
    std::size_t end;
    while ((end = pending.find("\r\n")) == std::string::npos)
        if (pending.size() > kHeadLimit || !fill(connection, pending)) return false;
    line = pending.substr(0, end);
    pending.erase(0, end + 2);
    return true;
}

}  // namespace

// A name matches only when it has the same length and is found at position 0 ignoring case, i.e.
// it is equal ignoring case; lines without a colon are skipped. For "Content-Type :  text/html "
// the name trims to "Content-Type" and the value to "text/html".
std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const std::string& line : headerLines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view lineName = trimSpaces(std::string_view(line).substr(0, colon));
        if (lineName.size() == name.size() && findText(lineName, name, 0, LetterCase::Ignore) == 0)
            return std::string(trimSpaces(std::string_view(line).substr(colon + 1)));
    }
    return std::nullopt;
}

// Every occurrence in query order, whereas queryValue stops at the first.
std::vector<std::string> HttpRequest::queryValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : splitPairs(query))
        if (key == name) values.push_back(urlDecode(value, Charset::Utf8));
    return values;
}

std::optional<std::string> HttpRequest::queryValue(std::string_view name) const {
    for (const auto& [key, value] : splitPairs(query))
        if (key == name) return urlDecode(value, Charset::Utf8);
    return std::nullopt;
}

std::optional<std::string> HttpRequest::rawQueryValue(std::string_view name) const {
    for (const auto& [key, value] : splitPairs(query))
        if (key == name) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> HttpRequest::formValue(std::string_view name) const {
    for (const auto& [key, value] : splitPairs(body))
        if (key == name) return urlDecode(value, Charset::Utf8);
    return std::nullopt;
}

// The Content-Type line is first in headerLines, so lines added with with() follow it.
HttpResponse HttpResponse::text(int status, std::string body, std::string contentType) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headerLines.push_back("Content-Type: " + contentType);
    return response;
}

// Returns *this so calls chain, as in text(200, body).with("Cache-Control: no-store").
HttpResponse& HttpResponse::with(std::string line) {
    headerLines.push_back(std::move(line));
    return *this;
}

// Waits for the blank line that ends the head. A peer that closes with nothing buffered gives
// Closed, the normal end of a kept-alive connection; one that closes partway through a request
// gives Malformed.
ReadResult readRequest(Connection& connection, std::string& pending, HttpRequest& request) {
    std::size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (pending.size() > kHeadLimit) return ReadResult::Malformed;
        if (!fill(connection, pending)) return pending.empty() ? ReadResult::Closed : ReadResult::Malformed;
    }
    // head keeps the last header line's CRLF but not the blank line; pending drops both, leaving
    // the body and anything after it at its front.
    request.head = pending.substr(0, headEnd + 2);
    pending.erase(0, headEnd + 4);

    std::string_view head(request.head);
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // Needs two distinct spaces: "GET / HTTP/1.1" gives method "GET", target "/" and version
    // "HTTP/1.1". The target is everything between the first and the last space.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return ReadResult::Malformed;
    request.method = std::string(requestLine.substr(0, firstSpace));
    request.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    request.version = std::string(requestLine.substr(lastSpace + 1));
    // Each header line is cut at its CRLF; head always ends in CRLF, so find stops at the last
    // line's end and never runs off.
    for (std::size_t from = lineEnd + 2; from < head.size();) {
        const std::size_t end = head.find("\r\n", from);
        request.headerLines.emplace_back(head.substr(from, end - from));
        from = end + 2;
    }

    std::string_view target(request.target);
    if (!target.starts_with('/')) {  // absolute form, as a proxy client writes it
        const std::size_t scheme = target.find("://");
        const std::size_t slash = scheme == std::string_view::npos ? std::string_view::npos : target.find('/', scheme + 3);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    const std::size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    request.query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));

    // Chunked wins when both headers are present. Each chunk is a hex size line, its data and a
    // CRLF; from_chars stops at the first non-hex character, so "1a;ext" is 26, and a size line
    // that does not parse reads as 0 and ends the body. After the zero chunk, trailer lines are
    // read and dropped up to the empty line.
    if (const auto encoding = request.header("Transfer-Encoding");
        encoding && findText(*encoding, "chunked", 0, LetterCase::Ignore) != std::string::npos) {
        while (true) {
            std::string sizeLine;
            if (!takeLine(connection, pending, sizeLine)) return ReadResult::Malformed;
            std::size_t size = 0;
            std::from_chars(sizeLine.data(), sizeLine.data() + sizeLine.size(), size, 16);
            if (size == 0) {
                std::string trailer;
                do {
                    if (!takeLine(connection, pending, trailer)) return ReadResult::Malformed;
                } while (!trailer.empty());
                break;
            }
            // The running total is checked against kBodyLimit before the chunk's bytes are read.
            if (request.body.size() + size > kBodyLimit || !take(connection, pending, size, request.body))
                return ReadResult::Malformed;
            std::string crlf;
            // The CRLF after each chunk's data is consumed without checking what the two bytes
            // are.
            if (!take(connection, pending, 2, crlf)) return ReadResult::Malformed;
        }
    } else if (const auto length = request.header("Content-Length")) {
        std::size_t size = 0;
        // A Content-Length that does not parse leaves size 0, so the request has no body; with
        // neither header there is no body either.
        std::from_chars(length->data(), length->data() + length->size(), size);
        if (size > kBodyLimit || !take(connection, pending, size, request.body)) return ReadResult::Malformed;
    }
    return ReadResult::Ok;
}

// Any status not listed gets the word "Status".
std::string reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The length is passed in rather than taken from the body, so a HEAD answer or a body cut short
// can still announce the full size. Content-Length and Connection lines already in headerLines are
// sent in addition to these.
std::string responseHead(const HttpResponse& response, std::size_t contentLength, bool closing) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       (response.reason.empty() ? reasonPhrase(response.status) : response.reason) + "\r\n";
    for (const std::string& line : response.headerLines) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    if (closing) head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

}  // namespace qingsun::fake
