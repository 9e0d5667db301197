// Runs that start without a usable puzzle, and files that are no puzzle at all. Standard
// output keeps its specified bytes (the banner, then the short-input text); standard
// error says why in one whole line; the status is 2. The program neither crashes nor
// hangs on junk: when it happens to hold 81 digits in a row, it narrates them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"

namespace {

const std::string BANNER =
    "\nマスメクリv-1.0 (2008-4-16)\n"
    "（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n";
const std::string SHORT_INPUT = "\nデータが足りません";
// The usage and the line naming --help, after the mistake, without the last line feed.
const std::string USAGE = "usage: masumekuri PUZZLE-FILE\nSee masumekuri --help for more.";

// Bytes 0..255 from a fixed seed; mt19937's sequence is the same on every platform.
std::string random_bytes(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += static_cast<char>('1' + i % 9);
    return text;
}

// The reason for a file with too few digits, counted here the plain way: digits after the
// last "<" or ">", up to the first byte 26.
std::string too_few_digits(const std::string& name, const std::string& bytes) {
    int count = 0;
    bool restarted = false;
    bool dot = false;
    for (const char byte : bytes) {
        if (byte == '\x1a') break;
        if (byte == '<' || byte == '>') {
            count = 0;
            restarted = true;
        }
        if (byte >= '0' && byte <= '9') count++;
        if (byte == '.') dot = true;
    }
    return "masumekuri: " + name + " has " + std::to_string(count) +
           (count == 1 ? " digit" : " digits") + (restarted ? " after its last < or >" : "") +
           "; a puzzle needs 81" + (dot ? " (an empty cell is written 0, not .)" : "");
}

struct FailedStart {
    const char* name;
    std::vector<std::string> args;
    std::string reason;  // standard error, without its last line feed
    std::string input;   // standard input
};

void PrintTo(const FailedStart& start, std::ostream* out) {
    *out << start.name;
}

// A file in the temporary directory and the reason it is too short.
FailedStart short_file(const char* name, const std::string& bytes) {
    const std::string path = write_temp_file(std::string(name) + ".txt", bytes);
    return {name, {path}, too_few_digits(path, bytes), ""};
}

// The sample grid of singles.txt as most collections write it: "." for an empty cell.
const std::string DOTTED_GRID =
    ".....8.3.\n..29..8.6\n6.12.359.\n7..8.6..2\n..3..5..8\n5...7.1..\n.1..9....\n.......2.\n"
    ".9.......\n";

const std::string MISSING_FILE = ::testing::TempDir() + "no-such-puzzle.txt";
// A directory opens like a file, but reading it fails, also for root.
const std::string DIRECTORY = ::testing::TempDir();

const FailedStart FAILED_STARTS[] = {
    {"no_argument", {}, "masumekuri: no puzzle file named\n" + USAGE, ""},
    // The file is not even opened when a second argument follows it.
    {"two_arguments",
     {write_temp_file("valid.txt", digits(81)), "extra"},
     "masumekuri: 2 puzzle files named; the coach reads one\n" + USAGE,
     ""},
    {"missing_file",
     {MISSING_FILE},
     "masumekuri: cannot open " + MISSING_FILE + ": No such file or directory",
     ""},
    {"directory", {DIRECTORY}, "masumekuri: cannot read " + DIRECTORY + ": Is a directory", ""},
    short_file("empty_file", ""),
    short_file("dots_for_empty_cells", DOTTED_GRID),
    short_file("eighty_digits", digits(80) + "\n"),
    short_file("one_digit", "7"),
    short_file("byte_26_after_fifty_digits", digits(50) + "\x1a" + digits(81)),
    short_file("restart_leaves_too_few", digits(60) + "\n>" + digits(30)),
    // Random bytes hold a "<" or ">" every 128 bytes or so and a digit every 26: far too
    // few digits in a row to fill the board, so the whole file is read to its end.
    short_file("random_bytes", random_bytes(1 << 16, 20080416)),
    {"standard_input", {"-"}, too_few_digits("standard input", DOTTED_GRID), DOTTED_GRID},
};

class FailedStarts : public ::testing::TestWithParam<FailedStart> {};

TEST_P(FailedStarts, ShortInputTextOnStandardOutputAndOneLineWhyOnStandardError) {
    const FailedStart& start = GetParam();
    const ProgramRun run = run_without_terminal(start.args, piped_input(start.input));
    EXPECT_EQ(run.output, sjis(BANNER + SHORT_INPUT));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, start.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedStarts, ::testing::ValuesIn(FAILED_STARTS),
                         [](const ::testing::TestParamInfo<FailedStart>& info) {
                             return info.param.name;
                         });

TEST(BadFiles, UnreadableFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission all the same";
    const std::string path = write_temp_file("unreadable.txt", digits(81));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const ProgramRun run = run_without_terminal({path});
    EXPECT_EQ(run.output, sjis(BANNER + SHORT_INPUT));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "masumekuri: cannot open " + path + ": Permission denied\n");
}

// Without "<", ">" and Ctrl+Z the random digits do fill the board, with repeats in rows,
// columns and boxes: the program warns and narrates that board to its end.
TEST(BadFiles, RandomBytesWithoutRestartsFillTheBoard) {
    std::string bytes = random_bytes(1 << 16, 4162008);
    for (char& byte : bytes) {
        if (byte == '<' || byte == '>' || byte == '\x1a') byte = ' ';
    }
    const ProgramRun run = run_without_terminal({write_temp_file("random-digits.bin", bytes)});
    EXPECT_EQ(run.status, 1);
    const std::string start = sjis(BANNER + "初期状態");
    EXPECT_EQ(run.output.substr(0, start.size()), start);
    EXPECT_NE(run.output.find(sjis("\n現在の局面は以下のとおりです\n")), std::string::npos);
    EXPECT_EQ(run.errors.rfind("masumekuri: warning: ", 0), 0u) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
}

// The coach reads any 81 digits, as its file format says; the rater and the sheet read
// collections, and make no puzzle of a file that holds none by its lines: every run ends
// with status 1, without a row or a drawn puzzle, and standard error names each line
// with cells, or says that the input holds no puzzle.
TEST(BadFiles, TheCollectionProgramsMakeNoPuzzleOfFilesWithoutOne) {
    const struct {
        const char* name;
        std::string bytes;
        std::string errors;  // FILE stands for the file's path
    } cases[] = {
        {"eighty_digits", digits(80) + "\n", "FILE:1: only 80 of 81 cells; line skipped\n"},
        {"lines_of_80", digits(80) + "\n" + digits(80) + "\n",
         "FILE:1: only 80 of 81 cells; line skipped\nFILE:2: only 80 of 81 cells; line skipped\n"},
        {"restart_leaves_too_few", digits(60) + "\n>" + digits(30),
         "FILE:1: only 60 of 81 cells; line skipped\nFILE:2: only 30 of 81 cells; line skipped\n"},
        {"empty", "", "FILE: no puzzle in this input\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_temp_file(std::string(c.name) + ".txt", c.bytes);
        std::string errors = c.errors;
        for (std::size_t at; (at = errors.find("FILE")) != std::string::npos;) {
            errors.replace(at, 4, path);
        }
        const ProgramRun rated = run_program(RATE_BINARY, {path});
        EXPECT_EQ(rated.output.find('\n'), rated.output.size() - 1) << "a row besides the header";
        EXPECT_EQ(rated.errors.substr(0, errors.size()), errors);
        EXPECT_EQ(rated.status, 1);
        const ProgramRun drawn = run_program(SHEET_BINARY, {path});
        EXPECT_EQ(drawn.output.find("data-puzzle="), std::string::npos);
        EXPECT_EQ(drawn.status, 1);
    }
}

// On a terminal that shows both streams, the reason must not run on from the short-input
// text, which ends without a line feed: standard error starts a line of its own first.
TEST(OnOneTerminal, TheReasonStandsOnALineOfItsOwn) {
    const std::string path = write_temp_file("eighty.txt", digits(80));
    TerminalRun run({path}, {"LC_ALL=C"});
    EXPECT_EQ(run.wait_exit(), 2);
    EXPECT_EQ(normalize_newlines(run.output()),
              sjis(BANNER + SHORT_INPUT) + "\n" + too_few_digits(path, digits(80)) + "\n");
}

// Before anything is on standard output, no line needs ending; the short-input text,
// which ends without a line feed, has its line ended on the terminal, so that the shell's
// prompt starts a line of its own.
TEST(OnOneTerminal, AReasonBeforeTheBannerHasNoLineFeedBeforeIt) {
    TerminalRun run({}, {"LC_ALL=C"});
    EXPECT_EQ(run.wait_exit(), 2);
    EXPECT_EQ(normalize_newlines(run.output()), "masumekuri: no puzzle file named\n" + USAGE +
                                                    "\n" + sjis(BANNER + SHORT_INPUT) + "\n");
}

// A missing file is said before the banner, so nothing on standard error ends the
// short-input text's line: the coach ends it on the terminal. Standard output keeps its
// bytes: on a pipe, the terminal gets no line feed, and the pipe none either.
TEST(OnOneTerminal, TheLastLineIsEndedAfterAMissingFile) {
    TerminalRun run({MISSING_FILE}, {"LC_ALL=C"});
    EXPECT_EQ(run.wait_exit(), 2);
    EXPECT_EQ(normalize_newlines(run.output()), "masumekuri: cannot open " + MISSING_FILE +
                                                    ": No such file or directory\n" +
                                                    sjis(BANNER + SHORT_INPUT) + "\n");

    TerminalSetup piped;
    piped.output_to_pipe = true;
    TerminalRun output_piped({MISSING_FILE}, {"LC_ALL=C"}, piped);
    EXPECT_EQ(output_piped.wait_exit(), 2);
    EXPECT_EQ(output_piped.piped(), sjis(BANNER + SHORT_INPUT));
    EXPECT_EQ(normalize_newlines(output_piped.output()),
              "masumekuri: cannot open " + MISSING_FILE + ": No such file or directory\n");
}

}  // namespace
