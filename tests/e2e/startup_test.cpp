// The program run whole, without a terminal: start-up, short inputs, complete narrations.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program_run.h"
#include "sjis.h"

namespace {

const std::string BANNER =
    "\nマスメクリv-1.0 "
    "(2008-4-16)\n（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n";
const std::string SHORT_INPUT = "\nデータが足りません";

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

struct ShortInput {
    const char* name;
    std::vector<std::string> args;
    const char* stderr_says;  // part of the one-line reason on standard error, or ""
};

// Failures name the case, not its arguments.
void PrintTo(const ShortInput& c, std::ostream* out) {
    *out << c.name;
}

class ShortInputs : public ::testing::TestWithParam<ShortInput> {};

TEST_P(ShortInputs, PrintBannerAndShortInputTextAndExitWithTwo) {
    const ProgramRun run = run_without_terminal(GetParam().args);
    EXPECT_EQ(run.output, sjis(BANNER + SHORT_INPUT));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(GetParam().stderr_says), std::string::npos) << run.errors;
}

std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += static_cast<char>('1' + i % 9);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortInputs,
    ::testing::Values(ShortInput{"no_argument", {}, "usage: masumekuri PUZZLE-FILE"},
                      // The file is not even opened when a second argument follows it.
                      ShortInput{"two_arguments",
                                 {write_temp_file("valid.txt", SOLVED_GRID), "extra"},
                                 "usage: masumekuri PUZZLE-FILE"},
                      ShortInput{"missing_file",
                                 {::testing::TempDir() + "no-such-puzzle.txt"},
                                 "no-such-puzzle.txt: No such file or directory"},
                      ShortInput{
                          "eighty_digits", {write_temp_file("eighty.txt", digits(80) + "\n")}, ""},
                      ShortInput{"byte_26_after_fifty_digits",
                                 {write_temp_file("ctrl_z.txt", digits(50) + "\x1a" + digits(81))},
                                 ""},
                      ShortInput{"dots_for_empty_cells",
                                 {write_temp_file("dots.txt", "4...9.1..\n" + digits(72) + "\n")},
                                 ""},
                      ShortInput{"restart_leaves_too_few",
                                 {write_temp_file("restart.txt", digits(60) + "\n>" + digits(30))},
                                 ""}),
    [](const ::testing::TestParamInfo<ShortInput>& info) { return info.param.name; });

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
                                           "mixed_eliminations", "box_pair_give_up"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
