// Reading whole inputs: which lines and grids become puzzles and which are reported, in
// order; an input without a line of 9 or 81 cells read as the coach reads its puzzle
// file; the same findings from a file that can be read again and from a pipe that cannot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "collection/puzzle_source.h"

namespace {

const std::string DIGITS =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";
const std::string OTHER =
    "000006745540003008000000020000070030205000804100060500000000080091780000000002106";

// The first `rows` rows of a grid, one a line, as the sample puzzle files are.
std::string rows_of(const std::string& digits, int rows, const std::string& end = "\n") {
    std::string text;
    for (int row = 0; row < rows; row++) text += digits.substr(row * 9, 9) + end;
    return text;
}

std::string nine_lines(const std::string& digits) {
    return rows_of(digits, 9);
}

// As qqwing prints a grid: cells spaced, boxes apart, rules between the bands.
std::string readable(const std::string& digits) {
    std::string text;
    for (int row = 0; row < 9; row++) {
        if (row == 3 || row == 6) text += "-------|-------|-------\n";
        for (int column = 0; column < 9; column++) {
            if (column == 3 || column == 6) text += " |";
            text += std::string(" ") +
                    (digits[row * 9 + column] == '0' ? '.' : digits[row * 9 + column]);
        }
        text += "\n";
    }
    return text;
}

// Each row with a label after it, as some books print them.
std::string labelled_rows(const std::string& digits) {
    std::string text;
    for (int row = 0; row < 9; row++) {
        text += digits.substr(row * 9, 9) + "   row " + std::to_string(row + 1) + "\n";
    }
    return text;
}

// Each row with a letter before it, A to I.
std::string rows_with_letters(const std::string& digits) {
    std::string text;
    for (int row = 0; row < 9; row++) {
        text +=
            std::string(1, static_cast<char>('A' + row)) + " " + digits.substr(row * 9, 9) + "\n";
    }
    return text;
}

// The cells with a space between each two.
std::string spaced(const std::string& digits) {
    std::string text;
    for (const char digit : digits) text += std::string(text.empty() ? "" : " ") + digit;
    return text;
}

std::string with_dots(const std::string& digits) {
    std::string text = digits;
    for (char& c : text) c = c == '0' ? '.' : c;
    return text;
}

// UTF-16 with the low byte first.
std::string utf16_little_endian(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, c) + '\0';
    return bytes;
}

// UTF-16 with the high byte first.
std::string utf16_big_endian(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, '\0') + c;
    return bytes;
}

// Japanese in UTF-16: the ideographic space U+3000, then kana (U+3042, U+3044, ...).
std::string indented_japanese_be(int kana) {
    std::string bytes("\x30\x00", 2);
    for (int i = 0; i < kana; i++)
        bytes += std::string("\x30") + static_cast<char>(0x42 + 2 * (i % 8));
    return bytes;
}
const std::string IDEOGRAPHIC_SPACE_LE("\x00\x30", 2);

// Three lines of 27 cells: no line of 81 and no row of 9, so only the coach's reading
// sees a puzzle.
std::string three_lines(const std::string& digits) {
    return digits.substr(0, 27) + "\n" + digits.substr(27, 27) + "\n" + digits.substr(54) + "\n";
}

std::string cells_text(const Board& cells) {
    std::string text;
    for (const int8_t cell : cells.cells) text += static_cast<char>('1' + cell);
    return text;
}

// Every finding as one line of text, in the order they came.
std::vector<std::string> findings;
uint64_t last_bytes_read;

void on_puzzle(void*, uint64_t line, const Board& cells) {
    findings.push_back("puzzle " + std::to_string(line) + " " + cells_text(cells));
}
void on_short_line(void*, uint64_t line, int cells) {
    findings.push_back("short " + std::to_string(line) + " " + std::to_string(cells));
}
void on_short_rows(void*, uint64_t line, int rows) {
    findings.push_back("short rows " + std::to_string(line) + " " + std::to_string(rows));
}
void on_unlisted(void*, uint64_t count, uint64_t first, uint64_t last) {
    findings.push_back("unlisted " + std::to_string(count) + " " + std::to_string(first) + "-" +
                       std::to_string(last));
}
void on_bad_row(void*, uint64_t line, int cells, bool text) {
    findings.push_back("bad row " + std::to_string(line) + " " + std::to_string(cells) +
                       (text ? " text" : ""));
}
void on_coach_reading(void*) {
    findings.push_back("coach's reading");
}
void on_bytes_read(void*, uint64_t count) {
    EXPECT_GT(count, last_bytes_read);
    last_bytes_read = count;
}

const SourceSink recorder = {nullptr,    on_puzzle,   on_short_line,    on_short_rows,
                             on_bad_row, on_unlisted, on_coach_reading, on_bytes_read};

struct Reading {
    std::vector<std::string> findings;
    int error;
    uint64_t bytes_read;
};

Reading read_stream(std::FILE* input) {
    findings.clear();
    last_bytes_read = 0;
    PuzzleReader reader;
    const int error = read_puzzle_source(reader, input, recorder);
    return {findings, error, last_bytes_read};
}

// From a file in memory, which can be read again.
Reading read_seekable(const std::string& bytes) {
    std::FILE* input = tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), input);
    std::rewind(input);
    const Reading reading = read_stream(input);
    std::fclose(input);
    return reading;
}

// Through a pipe, which cannot.
Reading read_piped(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe");
    std::thread writer([&bytes, &ends] {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t count = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
        close(ends[1]);
    });
    std::FILE* input = fdopen(ends[0], "rb");
    const Reading reading = read_stream(input);
    writer.join();
    std::fclose(input);
    return reading;
}

struct SourceCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> findings;
};

class PuzzleSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PuzzleSource, FindsTheSameInAFileAndInAPipe) {
    const SourceCase& c = GetParam();
    for (const Reading& reading : {read_seekable(c.bytes), read_piped(c.bytes)}) {
        EXPECT_EQ(reading.error, 0);
        EXPECT_EQ(reading.findings, c.findings);
        EXPECT_EQ(reading.bytes_read, c.bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PuzzleSource,
    ::testing::Values(
        SourceCase{"one_puzzle_a_line",
                   DIGITS + "\n" + OTHER + "\n",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER}},
        SourceCase{"comments_blank_lines_and_short_lines_by_number",
                   "# a collection\n\n" + DIGITS + " simple\n12345\r\n   \n" + OTHER.substr(0, 80) +
                       "\n" + OTHER,
                   {"puzzle 3 " + DIGITS, "short 4 5", "short 6 80", "puzzle 7 " + OTHER}},
        // Short lines before the first puzzle line are reported, in order, before it; a
        // line without a cell, such as a title, is passed over.
        SourceCase{"short_lines_before_the_first_puzzle",
                   "title\n# note\n1 2 3\n" + DIGITS + "\n",
                   {"short 3 3", "puzzle 4 " + DIGITS}},
        SourceCase{"crlf_lines",
                   DIGITS + "\r\n" + OTHER + "\r\n",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER}},
        SourceCase{"cr_lines",
                   DIGITS + "\r" + OTHER + "\r\r" + DIGITS,
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER, "puzzle 4 " + DIGITS}},
        // Nine rows of nine cells are a puzzle on the line of the first.
        SourceCase{"grid_of_nine_lines", nine_lines(DIGITS), {"puzzle 1 " + DIGITS}},
        SourceCase{"grids_with_rules_and_blank_lines",
                   readable(DIGITS) + "\n" + readable(OTHER) + "\n",
                   {"puzzle 1 " + DIGITS, "puzzle 13 " + OTHER}},
        SourceCase{"grids_under_headings",
                   "% first\n" + nine_lines(DIGITS) + "% second\n" + nine_lines(OTHER),
                   {"puzzle 2 " + DIGITS, "puzzle 12 " + OTHER}},
        SourceCase{"grids_back_to_back",
                   nine_lines(DIGITS) + nine_lines(OTHER),
                   {"puzzle 1 " + DIGITS, "puzzle 10 " + OTHER}},
        SourceCase{"grid_cr_lines", rows_of(OTHER, 9, "\r"), {"puzzle 1 " + OTHER}},
        SourceCase{"grid_crlf_lines", rows_of(OTHER, 9, "\r\n"), {"puzzle 1 " + OTHER}},
        // Rules anywhere, also before the first row and after the last, end nothing.
        SourceCase{
            "rules_anywhere",
            "+---+\n" + rows_of(DIGITS, 4) + "===\n***\n" + rows_of(DIGITS, 9).substr(40) + "---\n",
            {"puzzle 2 " + DIGITS}},
        SourceCase{"lines_and_grids_mixed",
                   DIGITS + "\n" + readable(OTHER) + OTHER + "\n# end\n",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER, "puzzle 13 " + OTHER}},
        // Rows that end before the ninth are one problem, on the line of the first; the
        // next grid starts afresh.
        SourceCase{"grid_ended_by_a_blank_line",
                   rows_of(DIGITS, 8) + "\n" + nine_lines(OTHER),
                   {"short rows 1 8", "puzzle 10 " + OTHER}},
        SourceCase{"grid_ended_by_a_heading",
                   rows_of(DIGITS, 5) + "Puzzle two\n" + rows_of(DIGITS, 4) + "% three\n" +
                       nine_lines(OTHER),
                   {"short rows 1 5", "short rows 7 4", "puzzle 12 " + OTHER}},
        // Up to nine lines with cells from a line of nine are the grid, and one that is
        // no row is reported in its place; a grid is read afresh after them.
        SourceCase{"grid_with_a_short_row",
                   rows_of(DIGITS, 4) + "12345\n" + rows_of(DIGITS, 5) + OTHER,
                   {"bad row 5 5", "short rows 10 1", "puzzle 11 " + OTHER}},
        SourceCase{"grid_ended_by_a_puzzle_line",
                   rows_of(DIGITS, 3) + OTHER + "\n",
                   {"short rows 1 3", "puzzle 4 " + OTHER}},
        SourceCase{"grid_ended_by_the_input",
                   nine_lines(DIGITS) + rows_of(OTHER, 3).substr(0, 29),
                   {"puzzle 1 " + DIGITS, "short rows 10 3"}},
        // Headings are passed over, whatever digits they hold; a line of text with a long
        // run of cells is no heading.
        SourceCase{"grid_with_a_heading_and_a_restart",
                   "Puzzle 12, level 3 >\n" + nine_lines(DIGITS) +
                       "solution follows: " + OTHER.substr(0, 40),
                   {"puzzle 2 " + DIGITS, "short 11 40"}},
        SourceCase{"numbered_headings",
                   "Grid 01\n" + nine_lines(DIGITS) + "Grid 02\r\n" + nine_lines(OTHER),
                   {"puzzle 2 " + DIGITS, "puzzle 12 " + OTHER}},
        SourceCase{"heading_of_nine_digits",
                   "Game 123456789\n" + nine_lines(DIGITS),
                   {"puzzle 2 " + DIGITS}},
        // A grid is skipped at its first bad row: a label, a tenth cell, an eighth.
        SourceCase{"rows_with_labels", labelled_rows(DIGITS), {"bad row 1 9 text"}},
        SourceCase{"rows_with_numbered_labels",
                   "Row 1: " + rows_of(DIGITS, 1) + "Row 2: " + rows_of(DIGITS, 2).substr(10),
                   {"bad row 1 9 text"}},
        // ... but a letter alone before each row is a row's label.
        SourceCase{"rows_with_letters", rows_with_letters(DIGITS), {"puzzle 1 " + DIGITS}},
        SourceCase{"a_label_before_spaced_cells",
                   "Puzzle 3: " + spaced(DIGITS) + "\nPuzzle 4: " + spaced(OTHER) + "\n",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER}},
        // A rule after the eighth row ends no band: the grid ends there, and the next one
        // is read whole. A grid that rules every row goes on.
        SourceCase{
            "rule_after_the_eighth_row",
            rows_of(DIGITS, 8) + "=====\n" + nine_lines(OTHER) + rows_of(DIGITS, 8) + "*****\n" +
                nine_lines(OTHER),
            {"short rows 1 8", "puzzle 10 " + OTHER, "short rows 19 8", "puzzle 28 " + OTHER}},
        SourceCase{"rule_after_every_row", rows_of(DIGITS, 9, "\n+---+\n"), {"puzzle 1 " + DIGITS}},
        // UTF-16, with its byte order mark: the lines are numbered as in ASCII.
        SourceCase{
            "utf16_crlf_lines",
            "\xff\xfe" + utf16_little_endian("title\r\n1 2\r\n" + rows_of(DIGITS, 9, "\r\n") +
                                             DIGITS.substr(3) + "\r\n" + OTHER + "\r\n"),
            {"short 2 2", "puzzle 3 " + DIGITS, "short 12 78", "puzzle 13 " + OTHER}},
        SourceCase{
            "utf8_byte_order_mark", "\xef\xbb\xbf" + nine_lines(DIGITS), {"puzzle 1 " + DIGITS}},
        // Every code unit that is not ASCII is a letter: a paragraph of Japanese, indented
        // with an ideographic space, holds no cell; that space among a puzzle's cells ends
        // its run, as a letter does. With a byte order mark or without.
        SourceCase{"utf16_japanese_paragraph",
                   "\xfe\xff" + indented_japanese_be(81) + utf16_big_endian("\r\n") +
                       indented_japanese_be(40) + utf16_big_endian("\r\n"),
                   {}},
        SourceCase{"utf16_japanese_paragraph_without_a_mark",
                   indented_japanese_be(81) + utf16_big_endian("\r\n"),
                   {}},
        SourceCase{"utf16_ideographic_space_among_cells",
                   utf16_little_endian(DIGITS.substr(0, 40)) + IDEOGRAPHIC_SPACE_LE +
                       utf16_little_endian(DIGITS.substr(40) + "\r\n" + OTHER + "\r\n"),
                   {"short 1 41", "puzzle 2 " + OTHER}},
        SourceCase{"utf16_big_endian_grid_without_a_mark",
                   utf16_big_endian("Grid 1\n" + readable(DIGITS)),
                   {"puzzle 2 " + DIGITS}},
        SourceCase{"utf16_odd_byte_at_the_end",
                   utf16_little_endian(DIGITS + "\n" + OTHER) + "1",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER}},
        SourceCase{"two_grids_each_with_a_bad_row",
                   rows_of(DIGITS, 3) + DIGITS.substr(27, 8) + "\n" +
                       rows_of(DIGITS, 9).substr(40) + "\n" + rows_of(OTHER, 6) +
                       OTHER.substr(54, 9) + "1\n" + rows_of(OTHER, 9).substr(70),
                   {"bad row 4 8", "bad row 17 10"}},
        SourceCase{"a_labelled_line_alone",
                   "400000080 row 1\n" + DIGITS + "\n",
                   {"short 1 9", "puzzle 2 " + DIGITS}},
        // A line one cell short is short, however many cells the rating after it adds.
        SourceCase{"line_short_of_one_with_a_rating",
                   DIGITS.substr(1) + " 3.4\n" + OTHER + " 2.1\n",
                   {"short 1 80", "puzzle 2 " + OTHER}},
        SourceCase{
            "line_short_of_one_with_a_rating_alone", DIGITS.substr(1) + " 3.4\n", {"short 1 80"}},
        // With no line of 9 or 81 cells, the coach's reading; when it comes short, the
        // lines are reported as lines.
        SourceCase{"line_short_of_one_alone", DIGITS.substr(1) + "\n", {"short 1 80"}},
        // ... and only where it invents nothing: the input holds the puzzle's 81 cells and
        // no other cell after the last "<" or ">" the coach read.
        SourceCase{"coach_reading_with_a_restart",
                   "Puzzle 12 >\n" + three_lines(DIGITS),
                   {"coach's reading", "puzzle 1 " + DIGITS}},
        SourceCase{"cells_after_the_coach_reading_are_no_coach_reading",
                   "Puzzle 12 >\n" + three_lines(DIGITS) + "solution: " + OTHER.substr(0, 40),
                   {"short 2 27", "short 3 27", "short 4 27", "short 5 40"}},
        SourceCase{
            "lines_short_of_one_are_no_coach_reading",
            DIGITS.substr(0, 80) + "\n" + OTHER.substr(0, 80) + "\n" + DIGITS.substr(1) + "\n",
            {"short 1 80", "short 2 80", "short 3 80"}},
        SourceCase{
            "two_puzzles_in_lines_of_27_are_no_coach_reading",
            three_lines(DIGITS) + three_lines(OTHER),
            {"short 1 27", "short 2 27", "short 3 27", "short 4 27", "short 5 27", "short 6 27"}},
        SourceCase{
            "dotted_puzzles_in_lines_of_27_are_no_coach_reading",
            three_lines(with_dots(DIGITS)) + three_lines(with_dots(OTHER)),
            {"short 1 27", "short 2 27", "short 3 27", "short 4 27", "short 5 27", "short 6 27"}},
        SourceCase{"a_dot_beside_the_digits_is_no_coach_reading",
                   three_lines(DIGITS) + "v1.\n",
                   {"short 1 27", "short 2 27", "short 3 27"}},
        SourceCase{"digits_after_ctrl_z_are_no_coach_reading",
                   three_lines(DIGITS) + "\x1a" + "7\n",
                   {"short 1 27", "short 2 27", "short 3 27"}},
        // Lines of text with a few numbers each, as a password file: no puzzle, and no
        // line that holds one in part.
        SourceCase{"numbers_in_text_are_no_coach_reading",
                   "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/bin/sh\n"
                   "games:x:5:60:games:/usr/games:/bin/sh\n",
                   {}},
        SourceCase{"rows_cut_short_are_no_coach_reading",
                   rows_of(DIGITS, 4) + "\n" + rows_of(DIGITS, 9).substr(40),
                   {"short rows 1 4", "short rows 6 5"}},
        // The coach's reading sees every byte, comment lines included: a digit there is a
        // cell it would take.
        SourceCase{"a_digit_in_a_comment_is_no_coach_reading",
                   "# 1\n" + three_lines(DIGITS),
                   {"short 2 27", "short 3 27", "short 4 27"}},
        SourceCase{"coach_reading_of_dots",
                   three_lines(DIGITS).replace(0, 1, "."),
                   {"short 1 27", "short 2 27", "short 3 27"}},
        SourceCase{"coach_reading_ends_at_ctrl_z",
                   DIGITS.substr(0, 50) + "\x1a" + "\n" + three_lines(DIGITS),
                   {"short 1 50", "short 2 27", "short 3 27", "short 4 27"}},
        SourceCase{
            "coach_reading_of_short_lines_only", "1 2 3\n4 5 6\n", {"short 1 3", "short 2 3"}},
        SourceCase{"words_only", "no puzzle here\n", {}}, SourceCase{"empty", "", {}},
        SourceCase{"comments_and_blank_lines_only", "# " + DIGITS + "\n\n  \r\n#\n", {}},
        // A line spread over reads of the buffer's size; a line longer than the buffer.
        SourceCase{"puzzle_across_reads",
                   std::string(65536 - 40, ' ') + "\n" + DIGITS + "\n",
                   {"puzzle 2 " + DIGITS}},
        SourceCase{"line_longer_than_the_buffer",
                   std::string(200000, 'x') + DIGITS + "\n" + OTHER + "\n",
                   {"puzzle 1 " + DIGITS, "puzzle 2 " + OTHER}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// More short lines before the first puzzle than are held back: a file is read again to
// list them all; a pipe lists those held and names the rest as a range.
TEST(PuzzleSourceHeldLines, BeyondTheStoreAFileIsReadAgainAndAPipeGivesARange) {
    const int line_count = 2 * (HELD_PROBLEMS_MAX + 6);
    std::string bytes;
    std::vector<std::string> listed;
    for (int i = 1; i <= line_count; i++) {
        const bool short_line = i % 2 == 1;  // every other line is a comment
        bytes += short_line ? "1 2\n" : "# comment\n";
        if (short_line) listed.push_back("short " + std::to_string(i) + " 2");
    }
    bytes += "\n" + DIGITS + "\n12\n";
    const int total_lines = line_count + 3;

    std::vector<std::string> from_file = listed;
    from_file.push_back("puzzle " + std::to_string(total_lines - 1) + " " + DIGITS);
    from_file.push_back("short " + std::to_string(total_lines) + " 2");
    const Reading file = read_seekable(bytes);
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(file.findings, from_file);

    // The pipe: the first HELD_PROBLEMS_MAX short lines, then the rest as one range.
    const int unheld = static_cast<int>(listed.size()) - HELD_PROBLEMS_MAX;
    ASSERT_GT(unheld, 0);
    std::vector<std::string> from_pipe(listed.begin(), listed.begin() + HELD_PROBLEMS_MAX);
    from_pipe.push_back("unlisted " + std::to_string(unheld) + " " +
                        std::to_string(2 * HELD_PROBLEMS_MAX + 1) + "-" +
                        std::to_string(line_count - 1));
    from_pipe.insert(from_pipe.end(), from_file.end() - 2, from_file.end());
    const Reading pipe = read_piped(bytes);
    EXPECT_EQ(pipe.error, 0);
    EXPECT_EQ(pipe.findings, from_pipe);
}

// Short lines held back before a grid: the grid's first row is the line that shows the
// input is read by lines, so reading again must stop before it.
TEST(PuzzleSourceHeldLines, ShortLinesBeforeAGridBeyondTheStore) {
    const int short_lines = HELD_PROBLEMS_MAX + 5;
    std::string bytes;
    std::vector<std::string> listed;
    for (int i = 1; i <= short_lines; i++) {
        bytes += "12345 678\n";
        listed.push_back("short " + std::to_string(i) + " 8");
    }
    bytes += nine_lines(DIGITS);
    const std::string puzzle = "puzzle " + std::to_string(short_lines + 1) + " " + DIGITS;

    std::vector<std::string> from_file = listed;
    from_file.push_back(puzzle);
    EXPECT_EQ(read_seekable(bytes).findings, from_file);

    std::vector<std::string> from_pipe(listed.begin(), listed.begin() + HELD_PROBLEMS_MAX);
    from_pipe.push_back("unlisted 5 " + std::to_string(HELD_PROBLEMS_MAX + 1) + "-" +
                        std::to_string(short_lines));
    from_pipe.push_back(puzzle);
    EXPECT_EQ(read_piped(bytes).findings, from_pipe);
}

// After reading again, the reading goes on exactly where it was, across later reads.
TEST(PuzzleSourceHeldLines, ReadingGoesOnAfterListing) {
    std::string bytes;
    for (int i = 0; i < HELD_PROBLEMS_MAX + 1; i++) bytes += "5\n";
    bytes += DIGITS + "\n";
    std::vector<std::string> expected;
    for (int i = 1; i <= HELD_PROBLEMS_MAX + 1; i++)
        expected.push_back("short " + std::to_string(i) + " 1");
    // Enough puzzle lines after it to need several more reads of the buffer.
    for (int i = 0; i < 2000; i++) bytes += (i % 2 ? OTHER : DIGITS) + "\n";
    expected.push_back("puzzle " + std::to_string(HELD_PROBLEMS_MAX + 2) + " " + DIGITS);
    for (int i = 0; i < 2000; i++) {
        expected.push_back("puzzle " + std::to_string(HELD_PROBLEMS_MAX + 3 + i) + " " +
                           (i % 2 ? OTHER : DIGITS));
    }
    const Reading reading = read_seekable(bytes);
    EXPECT_EQ(reading.error, 0);
    EXPECT_EQ(reading.findings, expected);
}

TEST(PuzzleSourceErrors, ADirectoryCannotBeRead) {
    char directory[] = "/tmp/rate-source-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::FILE* input = std::fopen(directory, "rb");
    ASSERT_NE(input, nullptr);
    const Reading reading = read_stream(input);
    EXPECT_EQ(reading.error, EISDIR);
    EXPECT_TRUE(reading.findings.empty());
    std::fclose(input);
    rmdir(directory);
}

// Two readers side by side: each puzzle of the outer input starts the reading of an inner
// one with another reader, and the outer reading goes on where it was.
// The bytes read are not recorded, since the two counts would mix.
std::FILE* inner_input;

void ignore_bytes_read(void*, uint64_t) {}

void read_inner_input(void* context, uint64_t line, const Board& cells) {
    on_puzzle(context, line, cells);
    PuzzleReader inner;
    SourceSink sink = recorder;
    sink.bytes_read = ignore_bytes_read;
    std::rewind(inner_input);
    EXPECT_EQ(read_puzzle_source(inner, inner_input, sink), 0);
}

TEST(PuzzleSourceReaders, TwoReadInputsSideBySide) {
    inner_input = std::tmpfile();
    ASSERT_NE(inner_input, nullptr);
    const std::string inner = "1 2\n" + OTHER + "\n";
    std::fwrite(inner.data(), 1, inner.size(), inner_input);
    std::FILE* outer = std::tmpfile();
    ASSERT_NE(outer, nullptr);
    const std::string bytes = nine_lines(DIGITS) + "12345\n" + DIGITS + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), outer);
    std::rewind(outer);

    SourceSink nesting = recorder;
    nesting.puzzle = read_inner_input;
    nesting.bytes_read = ignore_bytes_read;
    findings.clear();
    PuzzleReader reader;
    EXPECT_EQ(read_puzzle_source(reader, outer, nesting), 0);
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "puzzle 1 " + DIGITS, "short 1 2", "puzzle 2 " + OTHER, "short 10 5",
                            "puzzle 11 " + DIGITS, "short 1 2", "puzzle 2 " + OTHER}));
    std::fclose(outer);
    std::fclose(inner_input);
}

}  // namespace
