// The one-line puzzle format, line by line: which bytes are cells, which lines are
// skipped, and where a line ends.
#include <gtest/gtest.h>

#include <string>

#include "rate/line_format.h"

namespace {

const std::string DIGITS =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";

// The cells as a string, "0" for an empty one.
std::string cells_of(const LineState& line) {
    std::string text;
    for (int i = 0; i < line.cell_count; i++) text += static_cast<char>('1' + line.cells.cells[i]);
    return text;
}

// Feeds the bytes in pieces of `piece` bytes until the line ends; the bytes taken.
std::size_t scan(LineState& line, const std::string& bytes, std::size_t piece, bool& ended) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t taken = 0;
    ended = false;
    while (taken < bytes.size() && !ended) {
        const std::size_t length = std::min(piece, bytes.size() - taken);
        taken += take_line_bytes(line, data + taken, length, ended);
    }
    return taken;
}

std::string with_dots(const std::string& digits) {
    std::string text = digits;
    for (char& c : text) c = c == '0' ? '.' : c;
    return text;
}

std::string spaced(const std::string& digits, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); i++)
        text += (i > 0 ? separator : "") + digits.substr(i, 1);
    return text;
}

struct LineCase {
    const char* name;
    std::string bytes;  // one line, its line feed included when it has one
    LineKind kind;
    std::string cells;  // the cells read, "0" for empty
};

class LineFormat : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineFormat, ReadsTheCellsAndKnowsTheKind) {
    const LineCase& c = GetParam();
    // Whole, and a byte at a time: the same line either way.
    for (const std::size_t piece : {c.bytes.size() + 1, std::size_t{1}, std::size_t{7}}) {
        LineState line;
        bool ended = false;
        const std::size_t taken = scan(line, c.bytes, piece, ended);
        EXPECT_EQ(taken, c.bytes.size()) << "piece " << piece;
        EXPECT_EQ(ended, !c.bytes.empty() && c.bytes.back() == '\n') << "piece " << piece;
        EXPECT_EQ(line_kind(line), c.kind) << "piece " << piece;
        EXPECT_EQ(cells_of(line), c.cells) << "piece " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineFormat,
    ::testing::Values(
        LineCase{"zeros", DIGITS + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"dots", with_dots(DIGITS) + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"dots_and_zeros_mixed", with_dots(DIGITS.substr(0, 40)) + DIGITS.substr(40) + "\n",
                 LINE_PUZZLE, DIGITS},
        LineCase{"last_line_without_line_feed", DIGITS, LINE_PUZZLE, DIGITS},
        LineCase{"crlf", DIGITS + "\r\n", LINE_PUZZLE, DIGITS},
        // After the 81st cell nothing counts: more digits, a rating, a comment.
        LineCase{"trailing_rating", DIGITS + " 3.4 hard\n", LINE_PUZZLE, DIGITS},
        LineCase{"trailing_digits", DIGITS + "123456789\n", LINE_PUZZLE, DIGITS},
        LineCase{"trailing_comment", DIGITS + " # from the book\n", LINE_PUZZLE, DIGITS},
        LineCase{"spaces_between_cells", spaced(DIGITS, " ") + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"bars_and_tabs", "|" + spaced(DIGITS, "\t|") + "|\n", LINE_PUZZLE, DIGITS},
        LineCase{"leading_text", "puzzle: " + DIGITS + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"eighty_cells", DIGITS.substr(0, 80) + "\n", LINE_SHORT, DIGITS.substr(0, 80)},
        // "#" ends the cells: the digits after it are a comment.
        LineCase{"hash_inside_the_cells", DIGITS.substr(0, 40) + " # " + DIGITS.substr(40) + "\n",
                 LINE_SHORT, DIGITS.substr(0, 40)},
        LineCase{"words_only", "puzzle,rating\n", LINE_SHORT, ""},
        LineCase{"binary", std::string("\0\x1a\xff<>\x01", 6) + "\n", LINE_SHORT, ""},
        LineCase{"empty", "\n", LINE_SKIPPED, ""},
        LineCase{"spaces_tabs_cr", " \t \r\n", LINE_SKIPPED, ""},
        LineCase{"comment", "# " + DIGITS + "\n", LINE_SKIPPED, ""},
        LineCase{"indented_comment", " \t# note\r\n", LINE_SKIPPED, ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineFormatEnd, TakesBytesUpToTheLineFeedOnly) {
    const std::string bytes = DIGITS + " rest\n" + "next line";
    for (const std::size_t piece : {bytes.size(), std::size_t{1}}) {
        LineState line;
        bool ended = false;
        EXPECT_EQ(scan(line, bytes, piece, ended), DIGITS.size() + 6) << piece;
        EXPECT_TRUE(ended);
    }
    LineState line;
    bool ended = true;
    EXPECT_EQ(take_line_bytes(line, nullptr, 0, ended), 0u);
    EXPECT_FALSE(ended);
    EXPECT_EQ(line_kind(line), LINE_SKIPPED);  // no byte at all is a blank line
}

// A line of any length: after its cells the line is only searched for its end.
TEST(LineFormatEnd, LongLinesKeepTheirFirstCells) {
    const std::string bytes = DIGITS + std::string(1 << 20, '7') + "\n";
    LineState line;
    bool ended = false;
    EXPECT_EQ(scan(line, bytes, 4096, ended), bytes.size());
    EXPECT_TRUE(ended);
    EXPECT_EQ(cells_of(line), DIGITS);
}

}  // namespace
