/*
 * Builds and reads the header texts of the request routines. Request header text is a
 * "\r\n"-joined string that is split, checked line by line, reshaped by name and filled with
 * browser-like defaults. Response heads are read only for their status part and Location value.
 */
#include "net/header_lines.h"

#include "text/text_helpers.h"

namespace qingsun {

std::vector<std::string_view> splitHeaderLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    // From moves two past each break, so the loop ends once the last piece, ending at text.size(),
    // is taken; an empty text gives no lines, as does "\r\n\r\n".
    while (from <= text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        if (end > from) lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

bool isSendableHeaderLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || trimSpaces(line.substr(0, colon)).empty()) return false;
    // The explicit length keeps the zero byte in the search set.
    return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string headerLineByName(std::string_view line) {
    const std::size_t colon = line.find(':');
    std::string out(trimSpaces(line.substr(0, colon)));
    out.append(": ");
    out.append(trimSpaces(line.substr(colon + 1)));
    return out;
}

std::string statusPart(std::string_view head) {
    // A head of nine bytes or fewer has no status part, so the result is empty.
    if (head.size() <= 9) return {};
    const std::size_t end = head.find("\r\n", 9);
    return std::string(head.substr(9, end == std::string_view::npos ? std::string_view::npos : end - 9));
}

std::string locationOf(std::string_view head) {
    std::string location;
    for (std::string_view line : splitHeaderLines(head)) {
        // Later matches overwrite earlier ones, so the last Location line wins.
        if (line.size() >= 10 && findText(line.substr(0, 10), "Location: ", 0, LetterCase::Ignore) == 0)
            location = std::string(line.substr(10));
    }
    return location;
}

std::string withDefaultHeaders(std::string text, std::string_view url, std::optional<HttpMethod> method,
                               AgentLine agent) {
    auto addMissing = [&text](std::string_view name, std::string_view value) {
        // A case-sensitive substring match, so "accept:" would not block the default.
        if (text.find(name) != std::string::npos) return;
        // The break only joins lines, so no leading or trailing "\r\n" appears.
        if (!text.empty()) text.append("\r\n");
        text.append(name);
        text.append(" ");
        text.append(value);
    };
    addMissing("Accept:", "*/*");
    addMissing("Referer:", url);
    addMissing("Accept-Language:", "zh-cn");
    if (agent == AgentLine::Add) addMissing("User-Agent:", kObjectAgent);
    if (method == HttpMethod::Post) addMissing("Content-Type:", "application/x-www-form-urlencoded");
    return text;
}

}  // namespace qingsun
