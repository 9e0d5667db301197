// masumekuri-rate as a user runs it: files and standard input with puzzles one a line, as
// grids, or in the coach's own format, its rows, the lines it reports on standard error,
// its summary and progress line, and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/version.h"
#include "program_run.h"
#include "rate_samples.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEST_PROCESS_IS_SANITIZED true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_PROCESS_IS_SANITIZED true
#endif
#endif
#ifndef TEST_PROCESS_IS_SANITIZED
#define TEST_PROCESS_IS_SANITIZED false
#endif

namespace {

std::string dotted(const std::string& digits) {
    std::string text = digits;
    for (char& c : text) c = c == '0' ? '.' : c;
    return text;
}

std::string nine_lines(const std::string& cells) {
    std::string text;
    for (int row = 0; row < 9; row++) text += cells.substr(row * 9, 9) + "\n";
    return text;
}

// Three lines of 27 cells: neither a line of 81 nor rows of 9, so the coach's reading.
std::string three_lines(const std::string& cells) {
    return cells.substr(0, 27) + "\n" + cells.substr(27, 27) + "\n" + cells.substr(54) + "\n";
}

// The cells with a space between each two.
std::string spaced(const std::string& cells) {
    std::string text;
    for (const char cell : cells) text += std::string(text.empty() ? "" : " ") + cell;
    return text;
}

// Each row with a letter before it, A to I.
std::string rows_with_letters(const std::string& cells) {
    std::string text;
    for (int row = 0; row < 9; row++) {
        text +=
            std::string(1, static_cast<char>('A' + row)) + " " + cells.substr(row * 9, 9) + "\n";
    }
    return text;
}

// UTF-16 with the low byte first.
std::string utf16_little_endian(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, c) + '\0';
    return bytes;
}

// Every line feed made `end`.
std::string with_line_ends(const std::string& text, const std::string& end) {
    std::string changed;
    for (const char c : text) changed += c == '\n' ? end : std::string(1, c);
    return changed;
}

// Files as qqwing and Debian's sudoku write them (qqwing --generate 2 with and without
// --compact, sudoku -g2 and sudoku -fcompact -g2), and a sample of the coach's.
std::string format_sample(const std::string& name) {
    return read_file(std::string(TEST_DATA_DIR) + "/formats/" + name);
}

// Their puzzles one a line, as qqwing --solve --one-line reads them.
const std::string QQWING_1 =
    "000017000609050400200000030900200106010709240000001905502900000000003000004000000";
const std::string QQWING_2 =
    "007300004060050800401087000000000005075006390600890007004010050000004000090030060";
const std::string SUDOKU_STANDARD_1 =
    "507060240096000000000700005408200000100903004000001608700009000000000530014020907";
const std::string SUDOKU_STANDARD_2 =
    "020607150000001004700000302040800290000050000035006010403000009800300000056908020";
const std::string SUDOKU_COMPACT_1 =
    "008009100090520040402300609200070560060905030057010008705004306010058070004700200";
const std::string SUDOKU_COMPACT_2 =
    "020000005004800000908061004000007052002050900730900000300710508000008600100000090";

ProgramRun rate(const std::vector<std::string>& args, const RunSetup& setup = {}) {
    return run_program(RATE_BINARY, args, setup);
}

// The columns after "puzzle" for a puzzle, from the rater itself on a one-line file: the
// agreement test checks them against the coach; here they only need to be the same.
std::string rating_columns(const std::string& puzzle) {
    static std::map<std::string, std::string> known;
    auto found = known.find(puzzle);
    if (found != known.end()) return found->second;
    const ProgramRun run = rate({write_temp_file("reference.txt", puzzle + "\n")});
    const std::string row = run.output.substr(HEADER.size());
    const std::size_t start = row.find(puzzle) + puzzle.size();
    return known[puzzle] = row.substr(start);  // ",verdict,...\n"
}

std::string row(const std::string& source, int line, const std::string& puzzle) {
    return source + "," + std::to_string(line) + "," + puzzle + rating_columns(puzzle);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

const std::regex SUMMARY(
    "masumekuri-rate: ([0-9]+) puzzles? rated: ([0-9]+) finished, ([0-9]+) stuck, ([0-9]+) "
    "invalid; ([0-9]+) (?:line or grid|lines and grids) skipped; (?:[0-9]+ ms|[0-9]+\\.[0-9]{3} "
    "s), [0-9]+ "
    "puzzles a second"
    "(; ([0-9]+) inputs? unread)?");

// Standard error: the problem lines, then the summary, which must say `summary` in its
// counts ("rated finished stuck invalid skipped [unread]").
std::vector<std::string> problems(const ProgramRun& run, const std::string& summary) {
    std::vector<std::string> lines = lines_of(run.errors);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return lines;
    std::smatch match;
    EXPECT_TRUE(std::regex_match(lines.back(), match, SUMMARY)) << lines.back();
    std::string counts = match[1].str() + " " + match[2].str() + " " + match[3].str() + " " +
                         match[4].str() + " " + match[5].str();
    if (match[7].matched) counts += " " + match[7].str();
    EXPECT_EQ(counts, summary) << lines.back();
    lines.pop_back();
    return lines;
}

// FILE in an expected problem line stands for the input's name.
std::vector<std::string> named(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> result;
    for (std::string line : lines) {
        const std::size_t at = line.find("FILE");
        if (at != std::string::npos) line.replace(at, 4, name);
        result.push_back(line);
    }
    return result;
}

struct FormatCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, std::string>> rows;  // line and puzzle
    std::vector<std::string> problems;
    std::string summary;
    int status;
};

// Failure messages name the case, not its bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class RateFormats : public ::testing::TestWithParam<FormatCase> {};

// Each input three ways: a named file, standard input from a pipe, and "-" with standard
// input from the file itself.
TEST_P(RateFormats, RowsProblemsAndStatus) {
    const FormatCase& c = GetParam();
    const std::string path = write_temp_file(std::string(c.name) + ".txt", c.bytes);
    RunSetup piped;
    piped.input_piped = true;
    piped.input_pieces = {c.bytes};
    RunSetup redirected;
    redirected.input_file = path;
    const struct {
        const char* how;
        std::vector<std::string> args;
        RunSetup setup;
        std::string source;  // in the CSV
        std::string name;    // in the messages
    } ways[] = {{"file", {path}, {}, path, path},
                {"pipe", {}, piped, "-", "standard input"},
                {"dash", {"-"}, redirected, "-", "standard input"}};
    for (const auto& way : ways) {
        const ProgramRun run = rate(way.args, way.setup);
        std::string expected = HEADER;
        for (const auto& [line, puzzle] : c.rows) expected += row(way.source, line, puzzle);
        EXPECT_EQ(run.output, expected) << way.how;
        EXPECT_EQ(problems(run, c.summary), named(c.problems, way.name)) << way.how;
        EXPECT_EQ(run.status, c.status) << way.how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RateFormats,
    ::testing::Values(
        FormatCase{
            "dots_and_zeros", dotted(A) + "\n" + A + "\n", {{1, A}, {2, A}}, {}, "2 0 2 0 0", 0},
        FormatCase{"trailing_text",
                   A + " 3.2 expert # from the book\n" + B + "123\n",
                   {{1, A}, {2, B}},
                   {},
                   "2 1 1 0 0",
                   0},
        FormatCase{"comments_and_blank_lines",
                   "# my puzzles\n\n  \t\n" + A + "\n# the end\n",
                   {{4, A}},
                   {},
                   "1 0 1 0 0",
                   0},
        // A line without a cell, such as a heading, is passed over.
        FormatCase{"short_lines_by_number",
                   A + "\n1 2 3\n" + B.substr(0, 80) + "\npuzzle,rating\n" + B + "\n" +
                       A.substr(0, 40) + " # " + A.substr(40),
                   {{1, A}, {5, B}},
                   {"FILE:2: only 3 of 81 cells; line skipped",
                    "FILE:3: only 80 of 81 cells; line skipped",
                    "FILE:6: only 40 of 81 cells; line skipped"},
                   "2 1 1 0 3",
                   1},
        // Before the first puzzle a short line may belong to a grid: it is reported once the
        // first line of 81 cells shows that the input is one puzzle a line.
        FormatCase{"short_lines_before_the_first_puzzle",
                   "1 2 3 4\n" + B + "\n",
                   {{2, B}},
                   {"FILE:1: only 4 of 81 cells; line skipped"},
                   "1 1 0 0 1",
                   1},
        // A line a cell short is reported, alone in its file too, and a rating after it
        // never completes it.
        FormatCase{"one_short_line",
                   A.substr(0, 80) + "\n",
                   {},
                   {"FILE:1: only 80 of 81 cells; line skipped"},
                   "0 0 0 0 1",
                   1},
        FormatCase{"one_short_line_with_a_rating",
                   A.substr(0, 80) + " 3.4\n",
                   {},
                   {"FILE:1: only 80 of 81 cells; line skipped"},
                   "0 0 0 0 1",
                   1},
        FormatCase{"crlf", A + "\r\n\r\n" + B + "\r\n", {{1, A}, {3, B}}, {}, "2 1 1 0 0", 0},
        FormatCase{"lone_cr", A + "\r\r" + B + "\r", {{1, A}, {3, B}}, {}, "2 1 1 0 0", 0},
        // No line of 9 or 81 cells, and the input's cells are one puzzle's: the whole input
        // is that puzzle, read as the coach reads it, and the rater says so. Any other cell
        // could be part of a puzzle: then no puzzle is made up, and the lines are reported.
        FormatCase{"coach_reading",
                   "Puzzle 7 >\n" + three_lines(B),
                   {{1, B}},
                   {"FILE: no line holds 9 or 81 cells; read as the coach reads a puzzle file, its "
                    "digits as one puzzle on line 1"},
                   "1 1 0 0 0",
                   0},
        FormatCase{"coach_reading_with_more_cells",
                   "Puzzle 7 >\n" + three_lines(B) + "(solution below)\n" + A.substr(0, 60),
                   {},
                   {"FILE:2: only 27 of 81 cells; line skipped",
                    "FILE:3: only 27 of 81 cells; line skipped",
                    "FILE:4: only 27 of 81 cells; line skipped",
                    "FILE:6: only 60 of 81 cells; line skipped"},
                   "0 0 0 0 4",
                   1},
        FormatCase{"lines_a_cell_short",
                   A.substr(0, 80) + "\n" + B.substr(0, 80) + "\n" + A.substr(1) + "\n",
                   {},
                   {"FILE:1: only 80 of 81 cells; line skipped",
                    "FILE:2: only 80 of 81 cells; line skipped",
                    "FILE:3: only 80 of 81 cells; line skipped"},
                   "0 0 0 0 3",
                   1},
        FormatCase{"two_puzzles_in_lines_of_27",
                   three_lines(A) + three_lines(B),
                   {},
                   {"FILE:1: only 27 of 81 cells; line skipped",
                    "FILE:2: only 27 of 81 cells; line skipped",
                    "FILE:3: only 27 of 81 cells; line skipped",
                    "FILE:4: only 27 of 81 cells; line skipped",
                    "FILE:5: only 27 of 81 cells; line skipped",
                    "FILE:6: only 27 of 81 cells; line skipped"},
                   "0 0 0 0 6",
                   1},
        // Numbers in text, as in a password file: no puzzle, and no line that holds one.
        FormatCase{"numbers_in_text",
                   "root:x:0:0:root:/root:/bin/bash\nbin:x:2:2:bin:/bin:/usr/sbin/nologin\n",
                   {},
                   {"FILE: no puzzle in this input"},
                   "0 0 0 0 0",
                   1},
        FormatCase{"coach_reading_with_dots",
                   three_lines(dotted(B)),
                   {},
                   {"FILE:1: only 27 of 81 cells; line skipped",
                    "FILE:2: only 27 of 81 cells; line skipped",
                    "FILE:3: only 27 of 81 cells; line skipped"},
                   "0 0 0 0 3",
                   1},
        FormatCase{"six_rows",
                   nine_lines(B).substr(0, 60),
                   {},
                   {"FILE:1: only 6 of 9 rows; grid skipped"},
                   "0 0 0 0 1",
                   1},
        // A label's number is no cell; a letter alone before a row labels it.
        FormatCase{"numbered_labels_before_spaced_cells",
                   "Puzzle 3: " + spaced(A) + "\nPuzzle 4: " + spaced(B) + "\n",
                   {{1, A}, {2, B}},
                   {},
                   "2 1 1 0 0",
                   0},
        FormatCase{"rows_with_letters", rows_with_letters(B), {{1, B}}, {}, "1 1 0 0 0", 0},
        // A rule after the eighth row ends the grid; the next one is read whole.
        FormatCase{
            "rule_after_the_eighth_row",
            nine_lines(A).substr(0, 80) + "=====\n" + nine_lines(B) + nine_lines(A).substr(0, 80) +
                "*****\n" + nine_lines(B),
            {{10, B}, {28, B}},
            {"FILE:1: only 8 of 9 rows; grid skipped", "FILE:19: only 8 of 9 rows; grid skipped"},
            "2 2 0 0 2",
            1},
        // UTF-16 with CR LF, as Windows' Notepad saves it: each line numbered once.
        FormatCase{"utf16_crlf",
                   "\xff\xfe" + utf16_little_endian(with_line_ends(
                                    "title\n1 2\n" + nine_lines(B) + A + "\n", "\r\n")),
                   {{3, B}, {12, A}},
                   {"FILE:2: only 2 of 81 cells; line skipped"},
                   "2 1 1 0 1",
                   1},
        // No puzzle at all is no success.
        FormatCase{"empty", "", {}, {"FILE: no puzzle in this input"}, "0 0 0 0 0", 1},
        FormatCase{"comments_only",
                   "# nothing yet\n\n",
                   {},
                   {"FILE: no puzzle in this input"},
                   "0 0 0 0 0",
                   1}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Grids as generators and the coach write them, each against its one-line form.
INSTANTIATE_TEST_SUITE_P(
    Grids, RateFormats,
    ::testing::Values(
        FormatCase{"qqwing",
                   format_sample("qqwing_readable.txt"),
                   {{1, QQWING_1}, {13, QQWING_2}},
                   {},
                   "2 0 2 0 0",
                   0},
        FormatCase{"qqwing_compact",
                   format_sample("qqwing_compact.txt"),
                   {{1, QQWING_1}, {11, QQWING_2}},
                   {},
                   "2 0 2 0 0",
                   0},
        FormatCase{"sudoku_standard",
                   format_sample("sudoku_standard.txt"),
                   {{2, SUDOKU_STANDARD_1}, {14, SUDOKU_STANDARD_2}},
                   {},
                   "2 2 0 0 0",
                   0},
        FormatCase{"sudoku_compact",
                   format_sample("sudoku_compact.txt"),
                   {{2, SUDOKU_COMPACT_1}, {12, SUDOKU_COMPACT_2}},
                   {},
                   "2 2 0 0 0",
                   0},
        FormatCase{"coach_sample",
                   read_file(std::string(PUZZLES_DIR) + "/give_up.txt"),
                   {{1, A}},
                   {},
                   "1 0 1 0 0",
                   0},
        FormatCase{"several_in_one_file",
                   format_sample("sudoku_standard.txt") + format_sample("qqwing_compact.txt") +
                       read_file(std::string(PUZZLES_DIR) + "/give_up.txt") + B + "\n" +
                       format_sample("sudoku_compact.txt"),
                   {{2, SUDOKU_STANDARD_1},
                    {14, SUDOKU_STANDARD_2},
                    {25, QQWING_1},
                    {35, QQWING_2},
                    {45, A},
                    {54, B},
                    {56, SUDOKU_COMPACT_1},
                    {66, SUDOKU_COMPACT_2}},
                   {},
                   "8 5 3 0 0",
                   0},
        FormatCase{"crlf",
                   with_line_ends(format_sample("sudoku_standard.txt"), "\r\n"),
                   {{2, SUDOKU_STANDARD_1}, {14, SUDOKU_STANDARD_2}},
                   {},
                   "2 2 0 0 0",
                   0},
        FormatCase{"lone_cr",
                   with_line_ends(format_sample("qqwing_readable.txt"), "\r"),
                   {{1, QQWING_1}, {13, QQWING_2}},
                   {},
                   "2 0 2 0 0",
                   0},
        // Rows that end before the ninth are reported by their first line; the grid after
        // them is read afresh.
        FormatCase{"short_grid",
                   format_sample("qqwing_compact.txt").substr(10),
                   {{10, QQWING_2}},
                   {"FILE:1: only 8 of 9 rows; grid skipped"},
                   "1 0 1 0 1",
                   1},
        FormatCase{"grid_cut_by_a_line",
                   nine_lines(A).substr(0, 40) + "12\n" + nine_lines(A).substr(40) + B + "\n",
                   {{11, B}},
                   {"FILE:5: a grid row of 2 cells, not 9; grid skipped",
                    "FILE:10: only 1 of 9 rows; grid skipped"},
                   "1 1 0 0 2",
                   1}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Layouts that look like puzzles but hold something more: headings with digits, labels,
// bad rows, ratings. Each grid is rated exactly, or reported at the line of its fault.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RateFormats,
    ::testing::Values(FormatCase{"numbered_headings",
                                 format_sample("numbered_headings.txt"),
                                 {{2, QQWING_1}, {12, QQWING_2}, {22, SUDOKU_COMPACT_1}},
                                 {},
                                 "3 1 2 0 0",
                                 0},
                      FormatCase{"labelled_rows",
                                 format_sample("labelled_rows.txt"),
                                 {{12, QQWING_2}},
                                 {"FILE:2: a grid row with text in it; grid skipped"},
                                 "1 0 1 0 1",
                                 1},
                      FormatCase{"broken_grids",
                                 format_sample("broken_grids.txt"),
                                 {{22, SUDOKU_COMPACT_1}},
                                 {"FILE:5: a grid row of 8 cells, not 9; grid skipped",
                                  "FILE:18: a grid row of 10 cells, not 9; grid skipped"},
                                 "1 1 0 0 2",
                                 1},
                      FormatCase{"rated_lines",
                                 format_sample("rated_lines.txt"),
                                 {{2, SUDOKU_STANDARD_1}, {4, SUDOKU_COMPACT_1}},
                                 {"FILE:3: only 80 of 81 cells; line skipped"},
                                 "2 2 0 0 1",
                                 1}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(RateInputs, FilesInTurnWithStandardInputAmongThem) {
    const std::string first = write_temp_file("first.txt", A + "\n");
    const std::string grid = write_temp_file("grid.txt", nine_lines(B));
    const std::string missing = ::testing::TempDir() + "no-such-puzzles.txt";
    RunSetup piped;
    piped.input_piped = true;
    piped.input_pieces = {"12\n" + B + "\n"};
    const ProgramRun run = rate({first, "-", missing, grid}, piped);
    EXPECT_EQ(run.output, HEADER + row(first, 1, A) + row("-", 2, B) + row(grid, 1, B));
    EXPECT_EQ(problems(run, "3 2 1 0 1 1"),
              (std::vector<std::string>{
                  "standard input:1: only 2 of 81 cells; line skipped",
                  "masumekuri-rate: cannot open " + missing + ": No such file or directory"}));
    EXPECT_EQ(run.status, 2);  // an input not read outweighs a skipped line
}

TEST(RateInputs, ADirectoryCannotBeRead) {
    std::string directory = ::testing::TempDir() + "rate-dir-XXXXXX";
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    const std::string file = write_temp_file("after-dir.txt", B + "\n");
    const ProgramRun run = rate({directory, file});
    rmdir(directory.c_str());
    EXPECT_EQ(run.output, HEADER + row(file, 1, B));
    EXPECT_EQ(
        problems(run, "1 1 0 0 0 1"),
        std::vector<std::string>{"masumekuri-rate: cannot read " + directory + ": Is a directory"});
    EXPECT_EQ(run.status, 2);
}

// A name that would clear the terminal and set its title reaches the CSV escaped, as it
// reaches standard error.
TEST(RateInputs, ControlBytesOfANameAreEscapedInTheCsv) {
    const std::string path = write_temp_file("t\x1b]0;x\x07\x1b[2J\n.txt", "12\n" + A + "\n");
    std::string escaped = path;
    escaped.replace(escaped.find('\x1b'), 1, "\\x1b");
    escaped.replace(escaped.find('\x07'), 1, "\\a");
    escaped.replace(escaped.find('\x1b'), 1, "\\x1b");
    escaped.replace(escaped.find('\n'), 1, "\\n");
    const ProgramRun run = rate({path});
    EXPECT_EQ(run.output, HEADER + row(escaped, 2, A));
    EXPECT_EQ(problems(run, "1 0 1 0 1"),
              std::vector<std::string>{escaped + ":1: only 2 of 81 cells; line skipped"});
    EXPECT_EQ(run.status, 1);
}

TEST(RateInputs, SourceIsQuotedInTheCsvWhenItHoldsAComma) {
    const std::string path = write_temp_file("a,\"b\".txt", A + "\n");
    std::string quoted = "\"";
    for (const char c : path) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    const ProgramRun run = rate({path});
    EXPECT_EQ(run.output, HEADER + row(quoted, 1, A));
    EXPECT_EQ(run.status, 0);
}

// A board filled with one digit is never finished, and counted stuck and invalid.
TEST(RateInputs, RepeatedGivensAreRatedAndMarkedInvalid) {
    std::string repeated = A;
    repeated[0] = '7';  // 7 twice in row 1
    const std::string filled(81, '5');
    const ProgramRun run =
        rate({write_temp_file("invalid.txt", repeated + "\n" + A + "\n" + filled + "\n")});
    const std::vector<std::string> rows = lines_of(run.output);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].substr(rows[1].find(repeated) + 81, 10), ",stuck,no,") << rows[1];
    EXPECT_EQ(rows[2].substr(rows[2].find(A) + 81, 11), ",stuck,yes,") << rows[2];
    EXPECT_EQ(rows[3].substr(rows[3].find(filled) + 81), ",stuck,no,0,0,0,0,0,0,0,0,0,0")
        << rows[3];
    EXPECT_TRUE(problems(run, "3 0 3 2 0").empty());
    EXPECT_EQ(run.status, 0);
}

// More short lines before the first puzzle than the rater holds back: from a file it reads
// them again and lists them all; from a pipe it lists those it held and names the rest.
TEST(RateInputs, ManyShortLinesBeforeTheFirstPuzzle) {
    const int short_lines = 1030;
    std::string bytes;
    for (int i = 0; i < short_lines; i++) bytes += "5\n";
    bytes += A + "\n";
    const std::string path = write_temp_file("many-short.txt", bytes);
    const ProgramRun from_file = rate({path});
    const std::vector<std::string> listed = problems(from_file, "1 0 1 0 1030");
    ASSERT_EQ(listed.size(), 1030u);
    EXPECT_EQ(listed.front(), path + ":1: only 1 of 81 cells; line skipped");
    EXPECT_EQ(listed.back(), path + ":1030: only 1 of 81 cells; line skipped");
    EXPECT_EQ(from_file.output, HEADER + row(path, 1031, A));

    RunSetup piped;
    piped.input_piped = true;
    piped.input_pieces = {bytes};
    const ProgramRun from_pipe = rate({}, piped);
    const std::vector<std::string> held = problems(from_pipe, "1 0 1 0 1030");
    ASSERT_EQ(held.size(), 1025u);
    EXPECT_EQ(held[1023], "standard input:1024: only 1 of 81 cells; line skipped");
    EXPECT_EQ(held[1024],
              "standard input:1025-1030: 6 more short lines, not listed one by one (the input "
              "cannot be read "
              "twice); skipped");
    EXPECT_EQ(from_pipe.output, HEADER + row("-", 1031, A));
    EXPECT_EQ(from_pipe.status, 1);
}

// Bytes 0..255 from a fixed seed, with some puzzle lines among them.
TEST(RateInputs, BinaryGarbageNeitherCrashesNorHangs) {
    std::mt19937 generator(20080416);
    std::string bytes;
    for (int block = 0; block < 64; block++) {
        for (int i = 0; i < 4096; i++) bytes += static_cast<char>(generator() & 0xFF);
        bytes += "\n" + A + "\n";
    }
    const ProgramRun run = rate({write_temp_file("garbage.bin", bytes)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.output).size(), 65u) << "the header and the 64 puzzles";
    EXPECT_GE(lines_of(run.errors).size(), 65u) << "a line or more for each block";
}

// A line longer than the rater may take in memory: a puzzle line that goes on with 80 MiB
// of NUL bytes (a hole in a sparse file, so it costs no disk), then one more puzzle line.
// Read to its end through the fixed buffer, in a few megabytes of memory, far below the
// 64 MiB limit that the line alone exceeds.
TEST(RateInputs, LineLongerThanTheMemoryLimit) {
    const long memory_limit_kb = 64 * 1024;
    const std::string path = write_temp_file("long-line.txt", A);
    const std::string last_line = "\n" + B + "\n";
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, last_line.data(), last_line.size(), (memory_limit_kb + 16 * 1024) * 1024),
              static_cast<ssize_t>(last_line.size()));
    close(fd);
    const ProgramRun run = rate({path});
    EXPECT_EQ(run.output, HEADER + row(path, 1, A) + row(path, 2, B));
    EXPECT_TRUE(problems(run, "2 1 1 0 0").empty());
    EXPECT_EQ(run.status, 0);
    // The peak counts what the child had before it became the rater: a copy of this
    // process, which under AddressSanitizer is far bigger than the rater ever gets.
    if (!TEST_PROCESS_IS_SANITIZED) {
        EXPECT_LT(run.max_resident_kb, memory_limit_kb);
    }
}

TEST(RateInputs, OutputThatCannotBeWrittenFailsTheRun) {
    const std::string path = write_temp_file("to-full.txt", A + "\n");
    const ProgramRun run =
        run_program("/bin/sh", {"-c", std::string(RATE_BINARY) + " \"$0\" >/dev/full", path});
    EXPECT_EQ(problems(run, "1 0 1 0 0"),
              std::vector<std::string>{"masumekuri-rate: cannot write the output: No space left "
                                       "on device"});
    EXPECT_EQ(run.status, 2);
}

// A row that cannot be written stops the run: a big input is not rated to its end first.
TEST(RateInputs, OutputThatCannotBeWrittenStopsTheRunAtOnce) {
    std::string many;
    for (int i = 0; i < 20000; i++) many += A + "\n";
    const std::string path = write_temp_file("many-to-full.txt", many);
    const ProgramRun run =
        run_program("/bin/sh", {"-c", std::string(RATE_BINARY) + " \"$0\" >/dev/full", path});
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> lines = lines_of(run.errors);
    ASSERT_EQ(lines.size(), 2u) << run.errors;
    EXPECT_EQ(lines[0], "masumekuri-rate: cannot write the output: No space left on device");
    unsigned long long rated = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "masumekuri-rate: %llu puzzles rated", &rated), 1);
    // One output buffer's worth of rows, and not one more.
    EXPECT_LT(rated, 1000u) << lines[1];
}

TEST(RateOptions, HelpVersionUnknownOptionsAndDoubleDash) {
    const ProgramRun help = rate({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind(
                  "usage: masumekuri-rate [--jobs N] [--part K/N] [--summary-only] [FILE]...\n", 0),
              0u)
        << help.output;
    EXPECT_EQ(help.errors, "");

    // The project's version, as the coach prints it; no input is read.
    RunSetup waiting_input;
    waiting_input.input_piped = true;
    waiting_input.input_pieces = {A + "\n"};
    const ProgramRun version = rate({"--version", "no-such-file"}, waiting_input);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "masumekuri-rate " MASUMEKURI_VERSION "\n");
    EXPECT_EQ(version.errors, "");

    const ProgramRun unknown = rate({"-x"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output, "");
    EXPECT_EQ(lines_of(unknown.errors).front(), "masumekuri-rate: unknown option -x");

    // After "--" every argument is a file, whatever it begins with.
    const ProgramRun dashed = rate({"--", "-x"});
    EXPECT_EQ(dashed.status, 2);
    EXPECT_EQ(dashed.output, HEADER);
    EXPECT_EQ(
        problems(dashed, "0 0 0 0 0 1"),
        std::vector<std::string>{"masumekuri-rate: cannot open -x: No such file or directory"});
    // A second "--" is no end of options again: it is the file's name.
    const ProgramRun twice = rate({"--", "--"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.output, HEADER);
    EXPECT_EQ(
        problems(twice, "0 0 0 0 0 1"),
        std::vector<std::string>{"masumekuri-rate: cannot open --: No such file or directory"});
}

// Puzzle lines that fill the rater's buffer several times over, in two pieces a while
// apart, so that the run lasts over a second.
RunSetup slow_pipe() {
    std::string piece;
    while (piece.size() < (1 << 17)) piece += A + "\n" + B + "\n";
    RunSetup setup;
    setup.input_piped = true;
    setup.input_pieces = {piece, piece};
    setup.input_pause_ms = 1300;
    return setup;
}

// For a person at a terminal the summary says how many puzzles fall in each class, in the
// sheet's words, and a run shorter than a second in milliseconds: the sample puzzles, one
// of each class, two that the coach cannot finish and one with repeated givens.
TEST(RateSummary, OnATerminalSaysEachClassInWords) {
    std::vector<std::string> samples;
    for (const char* name : {"singles", "box_line", "hidden_pair", "mixed_eliminations", "give_up",
                             "box_pair_give_up", "two_fives"}) {
        samples.push_back(std::string(PUZZLES_DIR "/") + name + ".txt");
    }
    RunSetup setup;
    setup.errors_on_terminal = true;
    const ProgramRun run = rate(samples, setup);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::regex summary(
        "masumekuri-rate: 7 puzzles rated: 4 finished, 3 stuck, 1 invalid; by class: 1 basic "
        "moves, 1 box-line, 1 twins, 1 both, 2 more than the coach can finish; 0 lines and "
        "grids skipped; [0-9]+ ms, [0-9]+ puzzles a second\r\n");
    EXPECT_TRUE(std::regex_match(run.errors, summary)) << run.errors;
    // Not on a terminal: the counts that the rows hold already, no classes.
    const ProgramRun piped = rate(samples);
    EXPECT_EQ(piped.errors.find("by class"), std::string::npos) << piped.errors;
}

TEST(RateProgress, OnATerminalAProgressLineIsDrawnAndCleared) {
    RunSetup setup = slow_pipe();
    setup.errors_on_terminal = true;
    const ProgramRun run = rate({}, setup);
    EXPECT_EQ(run.status, 0);
    const std::size_t puzzles = lines_of(run.output).size() - 1;
    const std::regex drawn("\rmasumekuri-rate: [0-9]+ puzzles, [0-9]+ a second *");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.errors, match, drawn)) << run.errors;
    // Cleared in place: blanks over the whole line, then back to its start, then the summary.
    const std::string clear = "\r" + std::string(match.length() - 1, ' ') + "\r";
    const std::size_t cleared = run.errors.find(clear, match.position());
    ASSERT_NE(cleared, std::string::npos) << run.errors;
    const std::string summary = run.errors.substr(cleared + clear.size());
    EXPECT_EQ(summary.rfind("masumekuri-rate: " + std::to_string(puzzles) + " puzzles rated", 0),
              0u)
        << summary;
    EXPECT_EQ(summary.find('\r'), summary.size() - 2) << "the terminal's CR LF, nothing else";
}

// A stop signal while rating, while waiting for input, and while waiting to write to a
// pipe nobody reads: the run ends at a whole row, then the summary, then by the same
// signal.
struct StopCase {
    const char* name;
    int signal;
    bool input_stalls;
    bool output_stalls;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class RateStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RateStop, EndsAtAWholeRowWithTheSummaryAndByTheSignal) {
    const StopCase& stop = GetParam();
    std::string many;
    // Rated on every core, 8 MiB took less than the half second before the signal; 32 MiB
    // take some seconds.
    while (many.size() < (32 << 20)) many += A + "\n";
    RunSetup setup;
    if (stop.input_stalls) {
        setup = piped_input(A + "\n" + A + "\n");
        setup.input_pieces.push_back(A + "\n");
        setup.input_pause_ms = 60000;
    } else {
        setup.input_file = write_temp_file("many.txt", many);
    }
    if (stop.output_stalls) setup.output = Output::STALLED_PIPE;
    setup.signal = stop.signal;
    setup.signal_after_ms = 500;
    const ProgramRun run = rate({}, setup);

    EXPECT_EQ(run.status, 128 + stop.signal) << run.errors;
    const std::vector<std::string> lines = lines_of(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    std::smatch summary;
    ASSERT_TRUE(std::regex_match(lines[0], summary, SUMMARY)) << lines[0];
    const std::vector<std::string> rows = lines_of(run.output);
    ASSERT_GE(rows.size(), 2u) << "no row before the signal";
    if (stop.input_stalls) {
        EXPECT_EQ(std::stoull(summary[1]), 2u);
    }
    EXPECT_EQ(run.output.back(), '\n');
    // Rows rated but still waiting to be written when the stop cut a write short (a reader
    // slower than the rater) are not written.
    EXPECT_LE(rows.size() - 1, std::stoull(summary[1]));
    EXPECT_EQ(rows.back() + "\n", row("-", static_cast<int>(rows.size() - 1), A));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, RateStop,
    ::testing::Values(StopCase{"terminate_while_rating", SIGTERM, false, false},
                      StopCase{"interrupt_while_rating", SIGINT, false, false},
                      StopCase{"terminate_while_reading", SIGTERM, true, false},
                      StopCase{"terminate_while_writing", SIGTERM, false, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST(RateProgress, WithoutATerminalOnlyTheSummary) {
    const ProgramRun run = rate({}, slow_pipe());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.errors).size(), 1u) << run.errors;
    EXPECT_TRUE(std::regex_match(lines_of(run.errors)[0], SUMMARY)) << run.errors;
}

}  // namespace
