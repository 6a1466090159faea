#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/list_rows.h"

namespace qingsun {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Cell lengths are kept as base-128 digits: texts on both sides of one, two and three digits,
// and bytes a text may carry (NUL, bytes with the high bit set) must come back as they went in,
// and rewriting one cell must leave its neighbours alone.
TEST(ListRowsTest, CellsOfEveryLengthRoundTripBesideTheirNeighbours) {
    const std::string withNul("a\0b", 3);
    const std::vector<std::string> texts = {"", "x", std::string(127, 'a'), std::string(128, 'b'),
                                            std::string(16383, 'c'), std::string(16384, 'd'), withNul,
                                            "\x80\xff 标题\t\n", "限时特价 半身裙 第1页第1款 夏季新款"};
    for (const std::string& text : texts) {
        for (std::size_t column = 0; column < 3; ++column) {
            ListRows rows(3);
            rows.insert(0, "1");
            rows.set(0, 0, "left");
            rows.set(0, 2, "right");
            rows.set(0, column, std::string(300, 'z'));  // a long text first, then the one tried
            rows.set(0, column, text);
            std::vector<std::string> expected = {"left", "", "right"};
            expected[column] = text;
            EXPECT_EQ(rows.row(0), expected) << "length " << text.size() << ", column " << column;
            EXPECT_EQ(rows.cell(0, column), text);
        }
    }
}

TEST(ListRowsTest, InsertsBeforeARowAndIgnoresWhatIsOutOfRange) {
    ListRows rows(2);
    rows.insert(0, "b");
    rows.insert(0, "a");
    rows.insert(2, std::nullopt);
    rows.insert(99, "d");  // past the end: appended
    rows.set(2, 1, "c2");
    rows.set(9, 0, "nowhere");
    rows.set(0, 2, "no such column");
    EXPECT_EQ(rows.all(), (Rows{{"a", ""}, {"b", ""}, {"", "c2"}, {"d", ""}}));
    EXPECT_EQ(rows.cell(9, 0), "");
    EXPECT_EQ(rows.cell(0, 5), "");
    EXPECT_TRUE(rows.row(4).empty());

    rows.clear();
    EXPECT_EQ(rows.size(), 0u);
    rows.insert(0, "again");
    EXPECT_EQ(rows.all(), (Rows{{"again", ""}}));
}

TEST(ListRowsTest, AListWithoutColumnsHoldsEmptyRows) {
    ListRows rows;
    rows.insert(0, "ignored");
    rows.set(0, 0, "ignored");
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.all(), (Rows{{}}));
    EXPECT_EQ(rows.cell(0, 0), "");
}

}  // namespace
}  // namespace qingsun
