#include "ui/list_rows.h"

#include <algorithm>
#include <utility>

namespace qingsun {

namespace {

// Cell lengths as base-128 digits, low first, the high bit marking that more follow: a cell
// under 128 bytes pays one byte for its length.
void appendLength(std::string& out, std::size_t length) {
    while (length >= 0x80) {
        out += static_cast<char>((length & 0x7f) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
}

std::size_t lengthBytes(std::size_t length) {
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7) ++bytes;
    return bytes;
}

struct CellSpan {
    std::size_t start;  // where the length begins
    std::size_t text;   // where the cell's text begins
    std::size_t length;
};

CellSpan readCell(std::string_view encoded, std::size_t at) {
    CellSpan span{at, at, 0};
    for (int shift = 0;; shift += 7) {
        const auto digit = static_cast<unsigned char>(encoded[span.text++]);
        span.length |= static_cast<std::size_t>(digit & 0x7f) << shift;
        if (!(digit & 0x80)) return span;
    }
}

CellSpan findCell(std::string_view encoded, std::size_t column) {
    CellSpan span = readCell(encoded, 0);
    for (std::size_t k = 0; k < column; ++k) span = readCell(encoded, span.text + span.length);
    return span;
}

}  // namespace

void ListRows::clear() {
    // Hand the memory back: the list that was cleared may have been a runaway one.
    std::vector<std::string>().swap(rows_);
}

void ListRows::insert(std::size_t row, std::optional<std::string_view> firstCell) {
    std::string encoded;
    if (columns_ > 0) {
        const std::string_view first = firstCell.value_or(std::string_view());
        encoded.reserve(lengthBytes(first.size()) + first.size() + columns_ - 1);
        appendLength(encoded, first.size());
        encoded.append(first);
        encoded.append(columns_ - 1, '\0');
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(row, rows_.size())), std::move(encoded));
}

void ListRows::set(std::size_t row, std::size_t column, std::string_view text) {
    if (row >= rows_.size() || column >= columns_) return;
    std::string& encoded = rows_[row];
    const CellSpan old = findCell(encoded, column);
    const std::size_t end = old.text + old.length;
    // Built at its exact size, so that a row filled cell by cell carries no spare capacity.
    std::string rebuilt;
    rebuilt.reserve(encoded.size() - (end - old.start) + lengthBytes(text.size()) + text.size());
    rebuilt.append(encoded, 0, old.start);
    appendLength(rebuilt, text.size());
    rebuilt.append(text);
    rebuilt.append(encoded, end);
    encoded = std::move(rebuilt);
}

std::string_view ListRows::cell(std::size_t row, std::size_t column) const {
    if (row >= rows_.size() || column >= columns_) return {};
    const std::string_view encoded = rows_[row];
    const CellSpan span = findCell(encoded, column);
    return encoded.substr(span.text, span.length);
}

std::vector<std::string> ListRows::row(std::size_t row) const {
    std::vector<std::string> cells;
    if (row >= rows_.size()) return cells;
    cells.reserve(columns_);
    const std::string_view encoded = rows_[row];
    std::size_t at = 0;
    for (std::size_t k = 0; k < columns_; ++k) {
        const CellSpan span = readCell(encoded, at);
        cells.emplace_back(encoded.substr(span.text, span.length));
        at = span.text + span.length;
    }
    return cells;
}

std::vector<std::vector<std::string>> ListRows::all() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows_.size());
    for (std::size_t k = 0; k < rows_.size(); ++k) out.push_back(row(k));
    return out;
}

}  // namespace qingsun
