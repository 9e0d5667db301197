// The line formats, line by line: which bytes are cells, what kind a line is, and where
// it ends; and the text they are read from, UTF-16 decoded one byte a code unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/line_format.h"
#include "collection/text_encoding.h"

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

// UTF-16 with the high byte first: each byte of the text after a NUL.
std::string utf16_big_endian(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, '\0') + c;
    return bytes;
}

// ... and with the low byte first.
std::string utf16_little_endian(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, c) + '\0';
    return bytes;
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
        EXPECT_FALSE(line.carriage_return) << "piece " << piece;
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
        LineCase{"more_than_81_cells", DIGITS + DIGITS.substr(0, 9) + "\n", LINE_PUZZLE, DIGITS},
        // After the 81st cell nothing counts: more digits, a rating, a comment.
        LineCase{"trailing_rating", DIGITS + " 3.4 hard\n", LINE_PUZZLE, DIGITS},
        LineCase{"trailing_digits", DIGITS + "123456789\n", LINE_PUZZLE, DIGITS},
        LineCase{"trailing_comment", DIGITS + " # from the book\n", LINE_PUZZLE, DIGITS},
        LineCase{"spaces_between_cells", spaced(DIGITS, " ") + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"bars_and_tabs", "|" + spaced(DIGITS, "\t|") + "|\n", LINE_PUZZLE, DIGITS},
        LineCase{"leading_text", "puzzle: " + DIGITS + "\n", LINE_PUZZLE, DIGITS},
        // A run of ten cells or more starts the line's cells again: what stood before it,
        // digits too, is a label.
        LineCase{"label_with_numbers", "Puzzle 3 of 5: " + DIGITS + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"numbered_csv", "12," + DIGITS + ",hard\n", LINE_PUZZLE, DIGITS},
        LineCase{"eighty_cells", DIGITS.substr(0, 80) + "\n", LINE_SHORT, DIGITS.substr(0, 80)},
        // ... and ends them when it ends before the 81st: a rating is never a cell.
        LineCase{"eighty_cells_and_a_rating", DIGITS.substr(0, 80) + " 3.4\n", LINE_SHORT,
                 DIGITS.substr(0, 80)},
        LineCase{"label_and_eighty_cells", "Puzzle 3: " + DIGITS.substr(1) + "\n", LINE_SHORT,
                 DIGITS.substr(1)},
        // A letter after a few cells in a line that starts with a letter: they were the
        // label's number, never a cell.
        LineCase{"label_and_spaced_cells", "Puzzle 3: " + spaced(DIGITS, " ") + "\n", LINE_PUZZLE,
                 DIGITS},
        LineCase{"label_of_two_numbers_and_spaced_cells",
                 "Puzzle 12, level 3: " + spaced(DIGITS, " ") + "\n", LINE_PUZZLE, DIGITS},
        LineCase{"label_and_eighty_spaced_cells_and_a_rating",
                 "Puzzle 3: " + spaced(DIGITS.substr(0, 80), " ") + " rated 3.4\n", LINE_SHORT,
                 DIGITS.substr(0, 80)},
        // "#" ends the cells: the digits after it are a comment.
        LineCase{"hash_inside_the_cells", DIGITS.substr(0, 40) + " # " + DIGITS.substr(40) + "\n",
                 LINE_SHORT, DIGITS.substr(0, 40)},
        LineCase{"ten_cells", "1234567890\n", LINE_SHORT, "1234567890"},
        LineCase{"eight_cells", "12345678\n", LINE_SHORT, "12345678"},
        // Nine cells are a row of a grid, however they are laid out.
        LineCase{"row_compact", "..3.5.78.\n", LINE_ROW, "003050780"},
        LineCase{"row_readable", " . 1 5 | . 2 . | . 6 9\r\n", LINE_ROW, "015020069"},
        LineCase{"row_then_comment", "123456789 # 10 11\n", LINE_ROW, "123456789"},
        // A letter never stands in a row. After the cells and a blank it ends them.
        LineCase{"row_with_a_label", "400000080   row 1\n", LINE_SHORT, "400000080"},
        LineCase{"row_with_commas", "4,0,0,0,0,0,0,8,0\n", LINE_SHORT, "400000080"},
        LineCase{"row_with_a_label_before", "Row 1: 4 0 0 0 0 0 0 8 0\n", LINE_SHORT, "400000080"},
        LineCase{"row_with_a_numbered_label", "Row 1: 400000080\n", LINE_SHORT, "400000080"},
        LineCase{"row_with_a_label_and_commas", "A 4,0,0,0,0,0,0,8,0\n", LINE_SHORT, "400000080"},
        // ... but one letter alone before them labels a row.
        LineCase{"row_with_a_letter", "A 000000040\n", LINE_ROW, "000000040"},
        LineCase{"row_with_a_letter_and_a_colon", "I: 809030050\r\n", LINE_ROW, "809030050"},
        LineCase{"row_readable_with_a_letter", "b) . 1 5 | . 2 . | . 6 9\n", LINE_ROW, "015020069"},
        // Before the cells it makes a heading of a line with a few cells or one number.
        LineCase{"heading_numbered", "Grid 01\n", LINE_HEADING, "01"},
        LineCase{"heading_of_nine_digits", "Game 123456789\r\n", LINE_HEADING, "123456789"},
        LineCase{"heading_of_two_letters", "AB 000000040\n", LINE_HEADING, "000000040"},
        LineCase{"heading_of_words_and_numbers", "Puzzle 12, level 3 >\n", LINE_TEXT, ""},
        LineCase{"heading_in_japanese", "第1問\n", LINE_TEXT, ""},
        LineCase{"heading_in_japanese_numbered", "問題 12\n", LINE_HEADING, "12"},
        // A NUL is a letter (UTF-16 comes decoded): no row, no run.
        LineCase{"nul_in_a_row", std::string("4\0 0 0|0 0 0|0 8 0\r\n", 20), LINE_SHORT,
                 "400000080"},
        LineCase{"nuls_between_cells", utf16_big_endian("123456789\n"), LINE_TEXT, ""},
        LineCase{"rule_qqwing", "-------|-------|-------\n", LINE_RULE, ""},
        LineCase{"rule_sudoku", "-------+-------+-------\r\n", LINE_RULE, ""},
        LineCase{"rule_of_every_kind", " =*=*= \t+-|-+ # bands\n", LINE_RULE, ""},
        LineCase{"rule_with_a_letter", "---x---\n", LINE_TEXT, ""},
        LineCase{"words_only", "puzzle,rating\n", LINE_TEXT, ""},
        LineCase{"binary", std::string("\0\x1a\xff<>\x01", 6) + "\n", LINE_TEXT, ""},
        LineCase{"empty", "\n", LINE_SKIPPED, ""},
        LineCase{"spaces_tabs_crlf", " \t \r\n", LINE_SKIPPED, ""},
        LineCase{"comment", "# " + DIGITS + "\n", LINE_SKIPPED, ""},
        LineCase{"indented_comment", " \t# note\r\n", LINE_SKIPPED, ""},
        // "%" starts a comment only as a line's first byte that is not blank; else it is
        // a letter.
        LineCase{"percent_heading", "% puzzle 12 - hard\n", LINE_SKIPPED, ""},
        LineCase{"percent_inside", "50% of 9 cells: 12345678\n", LINE_SHORT, "50"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Whether a line shows that its input is read by lines: nine cells, or 81 counted one by
// one, whatever ended the line's own cells before.
TEST(LineFormatLayout, NineOrEightyOneCellsShowTheLineLayout) {
    const struct {
        std::string bytes;
        bool shows;
    } cases[] = {
        {"123456789\n", true},
        {"Game 123456789\n", true},
        {"400000080   row 1\n", true},
        {DIGITS + "\n", true},
        {DIGITS.substr(0, 80) + " 3.4\n", true},
        {"Puzzle 3: " + DIGITS.substr(1) + "\n", true},
        {"1 2 3\n", false},
        {"Puzzle 12 >\n", false},
        {DIGITS.substr(0, 27) + "\n", false},
        {DIGITS.substr(0, 80) + "\n", false},
        {DIGITS.substr(0, 40) + " # " + DIGITS.substr(40) + "\n", false},
        {"# " + DIGITS + "\n", false},
    };
    for (const auto& c : cases) {
        LineState line;
        bool ended = false;
        scan(line, c.bytes, c.bytes.size(), ended);
        EXPECT_EQ(shows_line_layout(line), c.shows) << c.bytes;
    }
}

// Bytes of several lines, taken a line at a time: each line's kind and cells.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t piece) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<std::string> lines;
    LineState line;
    std::size_t taken = 0;
    bool ended = false;
    while (taken < bytes.size()) {
        const std::size_t length = std::min(piece, bytes.size() - taken);
        taken += take_line_bytes(line, data + taken, length, ended);
        if (!ended) continue;
        lines.push_back(std::to_string(line_kind(line)) + ":" + cells_of(line));
        line = LineState{};
    }
    if (line.carriage_return || line_kind(line) != LINE_SKIPPED) {
        lines.push_back(std::to_string(line_kind(line)) + ":" + cells_of(line));
    }
    return lines;
}

// A line ends at LF, at CR LF and at a lone CR, also when the CR and the LF come in two
// reads.
TEST(LineFormatEnd, LineFeedCarriageReturnOrBoth) {
    const std::string row = "123456789";
    const std::string rule = "---+---";
    const std::string r = std::to_string(LINE_ROW) + ":" + row;
    const std::string u = std::to_string(LINE_RULE) + ":";
    const std::string blank = std::to_string(LINE_SKIPPED) + ":";
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {row + "\n" + rule + "\n" + row + "\n", {r, u, r}},
        {row + "\r\n" + rule + "\r\n" + row + "\r\n", {r, u, r}},
        {row + "\r" + rule + "\r" + row + "\r", {r, u, r}},
        {row + "\r" + rule + "\r\n" + row, {r, u, r}},
        // CR CR is two line ends, LF CR too: a blank line between.
        {row + "\r\r" + row + "\n\r" + row + "\n", {r, blank, r, blank, r}},
        // After the 81st cell the end is still found, whichever it is.
        {DIGITS + "1\r" + row + "\r", {std::to_string(LINE_PUZZLE) + ":" + DIGITS, r}},
        {DIGITS + " x\r\n" + row, {std::to_string(LINE_PUZZLE) + ":" + DIGITS, r}},
        // A NUL between CR and LF is a letter on a line of its own.
        {row + "\r" + std::string(1, '\0') + "\n" + row + "\n",
         {r, std::to_string(LINE_TEXT) + ":", r}},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{10}}) {
            EXPECT_EQ(lines_of(c.bytes, piece), c.lines) << "piece " << piece;
        }
    }
}

// A CR that is the last byte at hand ends its line only at the next call, which takes
// the LF after it, or no byte when something else follows.
TEST(LineFormatEnd, CarriageReturnAtTheEndOfTheBytesWaits) {
    const auto* bytes = reinterpret_cast<const unsigned char*>("12\r\n3");
    for (const bool line_feed_follows : {true, false}) {
        LineState line;
        bool ended = true;
        EXPECT_EQ(take_line_bytes(line, bytes, 3, ended), 3u);
        EXPECT_FALSE(ended);
        EXPECT_TRUE(line.carriage_return);
        EXPECT_EQ(take_line_bytes(line, bytes + 3, 0, ended), 0u);
        EXPECT_FALSE(ended);
        const unsigned char* next = line_feed_follows ? bytes + 3 : bytes + 4;
        EXPECT_EQ(take_line_bytes(line, next, 1, ended), line_feed_follows ? 1u : 0u);
        EXPECT_TRUE(ended);
        EXPECT_EQ(cells_of(line), "12");
    }
}

// Each code unit of UTF-16 one byte of text, in pieces of any size: ASCII as it is,
// everything else a letter, whatever its bytes (U+3000 is "0" and a NUL, kana are "0" and
// a letter). Without a byte order mark, the NULs tell UTF-16 and its byte order.
TEST(TextEncoding, TellsTheEncodingAndDecodesOneByteACodeUnit) {
    const std::string ideographic_space_le("\x00\x30", 2);
    const std::string kana_a_le("\x42\x30", 2);  // U+3042
    const std::string one_le("\x00\x4e", 2);     // U+4E00, NUL first
    const std::string be_text = std::string("\x30\x00\x30\x42\x30\x44", 6) +
                                utf16_big_endian("\r\n");  // U+3000, kana, CR LF
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::size_t mark;
        std::string text;
    } cases[] = {
        {"le_with_mark", "\xff\xfe" + utf16_little_endian("1 2\r\n"), TEXT_UTF16_LE, 2, "1 2\r\n"},
        {"be_with_mark", "\xfe\xff" + utf16_big_endian("1 2\r\n"), TEXT_UTF16_BE, 2, "1 2\r\n"},
        {"le_by_nuls", utf16_little_endian("12\r\n"), TEXT_UTF16_LE, 0, "12\r\n"},
        {"be_by_nuls", utf16_big_endian("12\r\n"), TEXT_UTF16_BE, 0, "12\r\n"},
        {"japanese_le",
         "\xff\xfe" + ideographic_space_le + kana_a_le + one_le + utf16_little_endian("1\n"),
         TEXT_UTF16_LE, 2,
         "\x80\x80\x80"
         "1\n"},
        {"japanese_be_by_nuls", be_text, TEXT_UTF16_BE, 0, "\x80\x80\x80\r\n"},
        {"odd_byte_left", utf16_little_endian("12") + "3", TEXT_UTF16_LE, 0, "12"},
        {"utf8_with_mark",
         "\xef\xbb\xbf"
         "12\n",
         TEXT_BYTES, 3, "12\n"},
        {"bytes", "12\n", TEXT_BYTES, 0, "12\n"},
        {"one_nul_in_bytes", "1\n" + std::string(1, '\0') + "23\n", TEXT_BYTES, 0,
         "1\n" + std::string(1, '\0') + "23\n"},
        {"run_of_nuls", "123" + std::string(101, '\0'), TEXT_BYTES, 0,
         "123" + std::string(101, '\0')},
        {"nuls_too_few", std::string(1, '\0') + std::string(200, '1') + std::string(1, '\0'),
         TEXT_BYTES, 0, std::string(1, '\0') + std::string(200, '1') + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{3}}) {
            std::string bytes = c.bytes;
            auto* data = reinterpret_cast<unsigned char*>(&bytes[0]);
            std::size_t mark = 99;
            TextDecoder decoder = detect_text_encoding(data, bytes.size(), mark);
            EXPECT_EQ(decoder.encoding, c.encoding) << c.name;
            EXPECT_EQ(mark, c.mark) << c.name;
            std::string text;
            for (std::size_t at = mark; at < bytes.size(); at += piece) {
                const std::size_t length = std::min(piece, bytes.size() - at);
                text.append(reinterpret_cast<char*>(data + at),
                            decode_text(decoder, data + at, length));
            }
            EXPECT_EQ(text, c.text) << c.name << ", pieces of " << piece;
            EXPECT_EQ(decoder.pending >= 0, std::string(c.name) == "odd_byte_left") << c.name;
        }
    }
}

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

// A line that starts with 81 cells is taken whole when it is at hand whole: whatever
// follows, it must leave the state that taking its bytes one at a time leaves.
TEST(LineFormatWhole, AWrittenPuzzleAtHandWholeLeavesTheStateOfOneByteAtATime) {
    const std::string dots = with_dots(DIGITS);
    for (const std::string& bytes : {
             DIGITS + "\n",
             "  \t" + dots + "\r\n",
             DIGITS + "7\n",
             DIGITS + " rated 3.4 # a comment\n",
             DIGITS.substr(0, 80) + "x" + DIGITS + "\n",
             DIGITS,
         }) {
        LineState whole;
        LineState bytewise;
        bool whole_ended = false;
        bool bytewise_ended = false;
        EXPECT_EQ(scan(whole, bytes, bytes.size(), whole_ended),
                  scan(bytewise, bytes, 1, bytewise_ended));
        EXPECT_EQ(whole_ended, bytewise_ended) << bytes;
        EXPECT_EQ(cells_of(whole), cells_of(bytewise)) << bytes;
        EXPECT_EQ(std::string(whole.run_cells, whole.run_cells + 9),
                  std::string(bytewise.run_cells, bytewise.run_cells + 9))
            << bytes;
        const auto fields = [](const LineState& l) {
            return std::vector<int>{l.cell_count,  l.all_cells,      l.run,
                                    l.runs,        l.taking,         l.long_run,
                                    l.text_before, l.text_after,     l.blank_after_cell,
                                    l.blank,       l.comment,        l.rule,
                                    l.cells_ended, l.carriage_return};
        };
        EXPECT_EQ(fields(whole), fields(bytewise)) << bytes;
    }
}

}  // namespace
