#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// The rows of a list, each kept as one string of its cells (every cell preceded by its length),
// so that a row costs one allocation of about its text instead of a vector and a string per
// cell. A listing of every page holds hundreds of thousands of rows; cell work is bounded by
// the row's own length and never by how many rows there are.
class ListRows {
public:
    explicit ListRows(std::size_t columns = 0) : columns_(columns) {}

    std::size_t size() const { return rows_.size(); }
    std::size_t columns() const { return columns_; }
    void clear();

    // Inserts an empty row before `row` (at the end when `row` is size()); its first cell holds
    // `firstCell` when given and the list has columns.
    void insert(std::size_t row, std::optional<std::string_view> firstCell);
    // Out-of-range rows and columns are ignored by set and read as empty.
    void set(std::size_t row, std::size_t column, std::string_view text);
    std::string_view cell(std::size_t row, std::size_t column) const;

    std::vector<std::string> row(std::size_t row) const;
    std::vector<std::vector<std::string>> all() const;

private:
    std::size_t columns_;
    std::vector<std::string> rows_;
};

}  // namespace qingsun
