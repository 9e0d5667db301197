// The rater's rows, its summary and progress lines, and the rating itself where it does
// not depend on the engine's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#ifdef MASUMEKURI_NLS
#include <libintl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "board_text.h"
#include "engine/hint_search.h"
#include "plain_solver.h"
#include "rate/csv.h"
#include "rate/progress.h"
#include "rating/rating.h"
#include "tested_session.h"

namespace {

const char* const SOLVED =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
const char* const GIVE_UP =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";

std::string written_bytes;

void write_to_string(const char* bytes, std::size_t length) {
    written_bytes.append(bytes, length);
}

std::string written_field(const char* field) {
    written_bytes.clear();
    write_csv_source(write_to_string, field);
    return written_bytes;
}

TEST(RateCsv, SourceIsEscapedAndQuotedOnlyWhenItMustBe) {
    const struct {
        const char* name;
        const char* field;
    } cases[] = {
        {"puzzles/a b.txt", "puzzles/a b.txt"},
        {"-", "-"},
        {"a,b.txt", "\"a,b.txt\""},
        {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
        // Control bytes are written escaped, so that no name reaches a terminal as a
        // control sequence; a backslash is doubled so that no escape is a name's own text.
        {"two\nlines", "two\\nlines"},
        {"cr\r.txt", "cr\\r.txt"},
        {"\x1b]0;title\x07\x1b[2J,x", "\"\\x1b]0;title\\a\\x1b[2J,x\""},
        {"del\x7f\\x1b", "del\\x7f\\\\x1b"},
        {"\xe6\x97\xa5\x81\x40.txt", "\xe6\x97\xa5\x81\x40.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written_field(c.name), c.field) << c.name;
        EXPECT_EQ(csv_source_length(c.name), written_bytes.size()) << c.name;
    }
}

TEST(RateCsv, RowTailHoldsEveryColumnInOrder) {
    Rating rating = {};
    rating.finished = false;
    rating.valid = true;
    rating.hints = 25;
    rating.column_singles = 17;
    rating.row_singles = 3;
    rating.box_singles = 4;
    rating.only_values = 1;
    rating.advanced = 2;
    rating.box_line = 1;
    rating.hidden_pairs = 2;
    rating.empty_left = 31;
    rating.solutions = 2;
    char tail[CSV_ROW_TAIL_MAX];
    const std::size_t length =
        format_csv_row_tail(tail, 18446744073709551615ull, board_of(GIVE_UP), rating);
    EXPECT_EQ(std::string(tail, length), std::string(",18446744073709551615,") + GIVE_UP +
                                             ",stuck,yes,25,17,3,4,1,2,1,2,31,2\n");

    rating = {};
    rating.finished = true;
    rating.valid = true;
    rating.solutions = 1;
    const std::size_t solved_length = format_csv_row_tail(tail, 1, board_of(SOLVED), rating);
    EXPECT_EQ(std::string(tail, solved_length),
              std::string(",1,") + SOLVED + ",finished,yes,0,0,0,0,0,0,0,0,0,1\n");
}

TEST(RateRating, CompleteBoardIsFinishedWithoutAHint) {
    Rating rating;
    rate_puzzle(board_of(SOLVED), rating);
    EXPECT_TRUE(rating.finished);
    EXPECT_TRUE(rating.valid);
    EXPECT_EQ(rating.hints, 0);
    EXPECT_EQ(rating.advanced, 0);
    EXPECT_EQ(rating.empty_left, 0);
}

// Two equal givens in a row: rated all the same, and marked invalid.
TEST(RateRating, RepeatedGivensAreInvalid) {
    std::string digits = GIVE_UP;
    digits[0] = '7';  // a second 7 in row 1
    Rating rating;
    rate_puzzle(board_of(digits), rating);
    EXPECT_FALSE(rating.valid);
    rate_puzzle(board_of(GIVE_UP), rating);
    EXPECT_TRUE(rating.valid);
}

// Each rating starts afresh and leaves the engine's dialogue as it found it.
TEST(RateRating, RatingsDoNotCarryOver) {
    const HintDialogue* const before = hint_dialogue;
    Rating first;
    Rating between;
    Rating again;
    rate_puzzle(board_of(GIVE_UP), first);
    rate_puzzle(board_of(SOLVED), between);
    rate_puzzle(board_of(GIVE_UP), again);
    EXPECT_EQ(hint_dialogue, before);
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
    EXPECT_EQ(first.hints,
              first.column_singles + first.row_singles + first.box_singles + first.only_values);
    EXPECT_EQ(first.empty_left, 56 - first.hints);  // the puzzle has 56 empty cells
}

std::string with_cell(const std::string& digits, int cell, char digit) {
    return digits.substr(0, cell) + digit + digits.substr(cell + 1);
}

// The solutions column on every kind of puzzle: proper ones that the coach finishes or
// gives up on, ones with many solutions or none, with rules broken or kept.
TEST(RateRating, SolutionsOfProperManyAndUnsolvablePuzzles) {
    const std::string finishes =
        "000000040060201000000050098000600005000300010000000204304500000610080409809030050";
    const std::string two_in_a_rectangle = with_cell(with_cell(SOLVED, 3, '0'), 4, '0');
    const struct {
        const char* name;
        std::string puzzle;
        bool finished;
        int solutions;
    } cases[] = {
        {"proper, finished", finishes, true, 1},
        {"proper, stuck", GIVE_UP, false, 1},
        {"complete grid", SOLVED, true, 1},
        // (1,4) and (1,5) hold 6 and 7 either way round once (4,4) and (4,5) are empty.
        {"two solutions", with_cell(with_cell(two_in_a_rectangle, 30, '0'), 31, '0'), false, 2},
        {"no given at all", std::string(81, '0'), false, 2},
        {"a few givens", with_cell(std::string(81, '0'), 40, '5'), false, 2},
        // A 5 at (1,1) breaks no rule, but the proper puzzle's only solution has a 4
        // there: no solution is left.
        {"no solution, rules kept", with_cell(GIVE_UP, 0, '5'), false, 0},
        {"repeated givens", with_cell(GIVE_UP, 0, '7'), false, 0},
        // Repeated givens are never finished, even with every cell filled.
        {"repeated givens, filled", with_cell(SOLVED, 0, '3'), false, 0},
        {"81 equal digits", std::string(81, '5'), false, 0},
    };
    for (const auto& c : cases) {
        Rating rating;
        rate_puzzle(board_of(c.puzzle), rating);
        EXPECT_EQ(rating.finished, c.finished) << c.name;
        EXPECT_EQ(rating.solutions, c.solutions) << c.name;
        EXPECT_EQ(rating.solutions, plain::count_solutions(board_of(c.puzzle), 2)) << c.name;
    }
}

// The column counts from where the narration stopped: the same answer as counting from
// the givens, on boards of every kind.
TEST(RateRating, SolutionsAgreeWithAPlainCountOnRandomBoards) {
    std::mt19937 random_engine(5);
    const auto below = [&](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random_engine);
    };
    int seen[3] = {};
    for (int round = 0; round < 2000; round++) {
        // Givens of a solved grid (shuffled digits), now and then one of them changed.
        int digits[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(digits, digits + 9, random_engine);
        const int kept = 20 + below(50);
        Board givens;
        for (int cell = 0; cell < 81; cell++) {
            givens.cells[cell] =
                static_cast<int8_t>(below(100) < kept ? digits[SOLVED[cell] - '1'] : -1);
        }
        if (round % 4 == 0) givens.cells[below(81)] = static_cast<int8_t>(below(9));
        Rating rating;
        rate_puzzle(givens, rating);
        const int plain_count = plain::count_solutions(givens, 2);
        ASSERT_EQ(rating.solutions, plain_count) << "round " << round;
        seen[plain_count]++;
    }
    for (const int count : seen) EXPECT_GE(count, 100);
}

// Totals of a run of 300 puzzles, 2 of them invalid, the rest in each class.
const RunTotals THREE_HUNDRED = {300, 227, 73, 2, 4, 0, {120, 60, 30, 17, 71}};

TEST(RateSummary, CountsTimeAndRate) {
    char line[512];
    format_summary(line, sizeof line, THREE_HUNDRED, 1.5, false);
    EXPECT_STREQ(line,
                 "masumekuri-rate: 300 puzzles rated: 227 finished, 73 stuck, 2 invalid; 4 lines "
                 "and grids skipped; 1.500 s, 200 puzzles a second");
    format_summary(line, sizeof line, {1, 1, 0, 0, 1, 2, {1, 0, 0, 0, 0}}, 0.25, false);
    EXPECT_STREQ(line,
                 "masumekuri-rate: 1 puzzle rated: 1 finished, 0 stuck, 0 invalid; 1 line or grid "
                 "skipped; 250 ms, 4 puzzles a second; 2 inputs unread");
    format_summary(line, sizeof line, {0, 0, 0, 0, 0, 1, {}}, 0, false);
    EXPECT_STREQ(line,
                 "masumekuri-rate: 0 puzzles rated: 0 finished, 0 stuck, 0 invalid; 0 lines and "
                 "grids skipped; 0 ms, 0 puzzles a second; 1 input unread");
}

// For a person at a terminal: each class in words, in the order of the sheet's labels.
TEST(RateSummary, SaysEachClassInWords) {
    char line[512];
    format_summary(line, sizeof line, THREE_HUNDRED, 0.0126, true);
    EXPECT_STREQ(line,
                 "masumekuri-rate: 300 puzzles rated: 227 finished, 73 stuck, 2 invalid; by "
                 "class: 120 basic moves, 60 box-line, 30 twins, 17 both, 71 more than the coach "
                 "can finish; 4 lines and grids skipped; 13 ms, 23810 puzzles a second");
}

TEST(RateProgress, ShowsTheShareReadOfARegularFile) {
    char line[160];
    format_progress(line, sizeof line, {12344, 0, 0, 1, 1}, 2.0);
    EXPECT_STREQ(line, "masumekuri-rate: 12344 puzzles, 6172 a second");
    format_progress(line, sizeof line, {1, 250, 1000, 1, 1}, 0.5);
    EXPECT_STREQ(line, "masumekuri-rate: 1 puzzle, 2 a second, 25% read");
    format_progress(line, sizeof line, {40, 1500, 1000, 2, 3}, 1.0);
    EXPECT_STREQ(line, "masumekuri-rate: 40 puzzles, 40 a second, input 2 of 3 100% read");
}

#ifdef MASUMEKURI_NLS
// What `make` returns when the build folder's Japanese catalogue is in use, as the rater
// has it under a Japanese locale. In a child process, so that this one keeps its locale.
std::string in_japanese(std::string (*make)()) {
    int result_pipe[2];
    if (pipe(result_pipe) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANGUAGE", "ja", 1);
        std::setlocale(LC_ALL, "");
        bindtextdomain("masumekuri", BUILD_LOCALE_DIR);
        textdomain("masumekuri");
        const std::string made = make();
        _exit(write(result_pipe[1], made.data(), made.size()) < 0 ? 1 : 0);
    }
    close(result_pipe[1]);
    std::string made;
    char buffer[512];
    for (ssize_t count; (count = read(result_pipe[0], buffer, sizeof buffer)) > 0;) {
        made.append(buffer, static_cast<std::size_t>(count));
    }
    close(result_pipe[0]);
    waitpid(child, nullptr, 0);
    return made;
}

// The Japanese of each line, with the counts and times of the English cases above.
TEST(RateLinesInJapanese, SummaryAndProgress) {
    if (!HAVE_CATALOGUES) GTEST_SKIP() << "built without msgfmt";
    EXPECT_EQ(in_japanese([] {
                  char line[512];
                  format_summary(line, sizeof line, THREE_HUNDRED, 1.5, true);
                  std::string lines = std::string(line) + "\n";
                  format_summary(line, sizeof line, {1, 1, 0, 0, 1, 2, {}}, 0.25, false);
                  return lines + line;
              }),
              "masumekuri-rate: 300問を評価（完成227、行き詰まり73、規則違反2）。"
              "内訳は基本の手120問、ボックス・ライン60問、双子30問、両方17問、"
              "コーチには解けない71問。読み飛ばし4件。1.500秒（毎秒200問）\n"
              "masumekuri-rate: 1問を評価（完成1、行き詰まり0、規則違反0）。読み飛ばし1件。"
              "250ミリ秒（毎秒4問）。読めなかった入力2件");
    EXPECT_EQ(in_japanese([] {
                  char line[256];
                  format_progress(line, sizeof line, {12344, 0, 0, 1, 1}, 2.0);
                  std::string lines = std::string(line) + "\n";
                  format_progress(line, sizeof line, {1, 250, 1000, 1, 1}, 0.5);
                  lines += std::string(line) + "\n";
                  format_progress(line, sizeof line, {40, 1500, 1000, 2, 3}, 1.0);
                  return lines + line;
              }),
              "masumekuri-rate: 12344問、毎秒6172問\n"
              "masumekuri-rate: 1問、毎秒2問、25%を読み込み済み\n"
              "masumekuri-rate: 40問、毎秒40問、入力2/3の100%を読み込み済み");
}
#endif

}  // namespace
