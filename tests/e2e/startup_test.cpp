// The program run whole: start-up, complete narrations, givens that break the rules, and
// the puzzle from standard input. Short inputs are in bad_files_test.cpp.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"

namespace {

const std::string BANNER =
    "\nマスメクリv-1.0 "
    "(2008-4-16)\n（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n";

const std::string SOLVED_GRID =
    "534678912\n672195348\n198342567\n859761423\n426853791\n713924856\n961537284\n287419635\n345286"
    "179\n";
const std::string SOLVED_BOARD =
    "\n"
    "  5 3 4  6 7 8  9 1 2\n"
    "  6 7 2  1 9 5  3 4 8\n"
    "  1 9 8  3 4 2  5 6 7\n"
    "\n"
    "  8 5 9  7 6 1  4 2 3\n"
    "  4 2 6  8 5 3  7 9 1\n"
    "  7 1 3  9 2 4  8 5 6\n"
    "\n"
    "  9 6 1  5 3 7  2 8 4\n"
    "  2 8 7  4 1 9  6 3 5\n"
    "  3 4 5  2 8 6  1 7 9\n";

TEST(StartUp, CompletePuzzleShowsItselfAndEndsAtOnce) {
    const std::string path =
        write_temp_file("complete.txt", "Puzzle 7 >\n" + SOLVED_GRID + "trailing 0000\n");
    const ProgramRun run = run_without_terminal({path});
    EXPECT_EQ(run.output, sjis(BANNER + "初期状態" + SOLVED_BOARD +
                               "\n\n ＜＜数独パズル完成です＞＞\n現在の局面は以下のとおりです\n" +
                               SOLVED_BOARD));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
}

// Whole narrations of the sample puzzles, checked against their expected text (UTF-8 in the
// repository, Shift_JIS on the wire).
class Narration : public ::testing::TestWithParam<std::string> {};

TEST_P(Narration, MatchesExpectedOutputByteForByte) {
    const std::string name = GetParam();
    const ProgramRun run = run_without_terminal({std::string(PUZZLES_DIR) + "/" + name + ".txt"});
    EXPECT_EQ(run.status, 1);
    const std::string expected = sjis(read_file(std::string(EXPECTED_DIR) + "/" + name + ".txt"));
    EXPECT_EQ(run.output.size(), expected.size());
    EXPECT_TRUE(run.output == expected) << "got:\n" << utf8(run.output);
}

INSTANTIATE_TEST_SUITE_P(SamplePuzzles, Narration,
                         ::testing::Values("singles", "box_line", "hidden_pair", "give_up",
                                           "mixed_eliminations", "box_pair_give_up", "two_fives"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Givens that break the rules are narrated as they are (two_fives.txt above, byte for
// byte), with one warning at start that names the first repeat: rows, then columns, then
// boxes.
struct ConflictCase {
    const char* name;
    std::string path;
    std::string warning;
};

void PrintTo(const ConflictCase& conflict, std::ostream* out) {
    *out << conflict.name;
}

// singles.txt with one given changed.
std::string singles_with_first_rows(const std::string& rows) {
    const std::string grid = read_file(std::string(PUZZLES_DIR) + "/singles.txt");
    return rows + grid.substr(rows.size());
}

const ConflictCase CONFLICTS[] = {
    {"row", std::string(PUZZLES_DIR) + "/two_fives.txt", "row 1 has two 5s"},
    // Column 1 also holds a 7 in row 4.
    {"column", write_temp_file("column.txt", singles_with_first_rows("700008030\n")),
     "column 1 has two 7s"},
    // Row 5, column 4: the middle box already has a 6, in row 4.
    {"box",
     write_temp_file("box.txt", singles_with_first_rows("000008030\n002900806\n601203590\n"
                                                        "700806002\n003605008\n")),
     "the box with top-left cell (4,4) has two 6s"},
};

class ConflictingGivens : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ConflictingGivens, AreNarratedAfterOneWarning) {
    const ProgramRun run = run_without_terminal({GetParam().path});
    EXPECT_EQ(run.errors, "masumekuri: warning: " + GetParam().warning +
                              "; the hints may end without a solution\n");
    EXPECT_EQ(run.status, 1);
    const std::string start = sjis(BANNER + "初期状態");
    EXPECT_EQ(run.output.substr(0, start.size()), start);
    EXPECT_NE(run.output.find(sjis("\n現在の局面は以下のとおりです\n")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FirstRepeat, ConflictingGivens, ::testing::ValuesIn(CONFLICTS),
                         [](const ::testing::TestParamInfo<ConflictCase>& info) {
                             return info.param.name;
                         });

// "-" takes the puzzle from standard input, a pipe here, and narrates it as the file.
TEST(StandardInput, NarratesExactlyAsTheFileDoes) {
    for (const std::string name : {"singles", "two_fives"}) {
        const std::string path = std::string(PUZZLES_DIR) + "/" + name + ".txt";
        const ProgramRun from_file = run_without_terminal({path});
        const ProgramRun from_input = run_without_terminal({"-"}, piped_input(read_file(path)));
        EXPECT_EQ(from_input.output, from_file.output) << name;
        EXPECT_EQ(from_input.status, 1) << name;
        EXPECT_EQ(from_input.errors, from_file.errors) << name;
        const std::string expected =
            sjis(read_file(std::string(EXPECTED_DIR) + "/" + name + ".txt"));
        EXPECT_TRUE(from_input.output == expected) << name;
    }
}

// Standard input is the terminal itself here: the puzzle is typed (as a line, which is
// all the reader takes), then the keys drive the run as ever.
TEST(StandardInput, APuzzleTypedAtTheTerminalThenKeys) {
    TerminalRun run({"-"}, {"LC_ALL=C"});
    std::string grid;
    for (const char byte : read_file(std::string(PUZZLES_DIR) + "/singles.txt")) {
        if (byte != '\n') grid += byte;
    }
    run.type(grid + "\n");
    ASSERT_TRUE(run.wait_for(sjis("初期状態")));
    run.settle();
    const std::size_t first_pause = run.output().size();
    run.type(" ");
    EXPECT_TRUE(run.wait_for(as_sent(sjis("\n\n縦1列目に注目してください")), first_pause));
    run.settle();
    run.type("q");
    EXPECT_EQ(run.wait_exit(), 0);
}

}  // namespace
