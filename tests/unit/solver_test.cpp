// The solver held against the plain one (plain_solver.h) on random partial boards, on the
// puzzle collections, on the cases a puzzle maker meets and on the givens it keeps between
// questions; small puzzles without solution that a search on cells alone stalls on; and its
// random source, whose numbers must be the same everywhere.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board_text.h"
#include "model/puzzle_text.h"
#include "plain_solver.h"
#include "solver/random.h"

namespace {

// A solved grid, and from it the grids that the symmetries of Sudoku give.
const char* const SOLVED =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

std::mt19937 random_engine(18);

int random_below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_engine);
}

// SOLVED with its digits renamed, its rows shuffled within bands and its bands shuffled,
// the same for columns, and maybe mirrored along the diagonal: a complete grid made
// without the solver under test.
Board random_grid() {
    int digits[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int lines[2][9];
    std::shuffle(digits, digits + 9, random_engine);
    for (auto& order : lines) {
        int bands[3] = {0, 1, 2};
        std::shuffle(bands, bands + 3, random_engine);
        for (int band = 0; band < 3; band++) {
            int within[3] = {0, 1, 2};
            std::shuffle(within, within + 3, random_engine);
            for (int i = 0; i < 3; i++) order[band * 3 + i] = bands[band] * 3 + within[i];
        }
    }
    const bool mirrored = random_below(2) == 1;
    const Board solved = board_of(SOLVED);
    Board grid;
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const int from_row = mirrored ? lines[1][column] : lines[0][row];
            const int from_column = mirrored ? lines[0][row] : lines[1][column];
            grid.cells[row * 9 + column] =
                static_cast<int8_t>(digits[solved.cells[from_row * 9 + from_column]]);
        }
    }
    return grid;
}

// Cells of a grid kept at the given rate (percent), the others emptied.
Board keep_cells(const Board& grid, int kept_percent) {
    Board board = grid;
    for (int8_t& cell : board.cells) {
        if (random_below(100) >= kept_percent) cell = -1;
    }
    return board;
}

// The kinds of partial boards: cells of a grid (one solution or many), the same with one
// given changed (often none), and digits at random (rules or not).
Board random_partial_board(int round) {
    Board board = keep_cells(random_grid(), 20 + random_below(60));
    if (round % 3 == 1) {
        board.cells[random_below(81)] = static_cast<int8_t>(random_below(9));
    } else if (round % 3 == 2) {
        for (int8_t& cell : board.cells) {
            cell = static_cast<int8_t>(random_below(100) < 15 ? random_below(9) : -1);
        }
    }
    return board;
}

std::vector<Board> puzzles_in(const std::string& path) {
    std::vector<Board> puzzles;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= 81) puzzles.push_back(board_of(line.substr(0, 81)));
    }
    return puzzles;
}

TEST(SolverAgainstPlain, CountsOnRandomPartialBoards) {
    int seen[4] = {};  // boards with 0, 1, 2 and 3 or more solutions
    for (int round = 0; round < 3000; round++) {
        const Board board = random_partial_board(round);
        const int want = plain::count_solutions(board, 3);
        seen[want]++;
        for (int limit = 1; limit <= 3; limit++) {
            ASSERT_EQ(count_solutions(board, limit), std::min(want, limit))
                << "limit " << limit << " on " << text_of(board);
        }
    }
    // The rounds must have met every answer often, or the comparison proves little.
    for (int solutions = 0; solutions <= 3; solutions++)
        EXPECT_GE(seen[solutions], 100) << solutions;
}

TEST(SolverAgainstPlain, BarredDigitOnRandomPartialBoards) {
    for (int round = 0; round < 3000; round++) {
        const Board board = random_partial_board(round);
        int cell = random_below(81);
        while (board.cells[cell] >= 0) cell = (cell + 1) % 81;
        const int digit = random_below(9);
        ASSERT_EQ(has_solution_barring(board, cell, digit),
                  plain::has_solution_barring(board, cell, digit))
            << "cell " << cell << " digit " << digit << " on " << text_of(board);
    }
}

TEST(SolverAgainstPlain, CollectionsHaveOneSolutionEach) {
    std::vector<Board> puzzles = puzzles_in(PUZZLES_DIR "/benchmark.txt");
    const std::vector<Board> more = puzzles_in(TEST_DATA_DIR "/soundness_puzzles.txt");
    puzzles.insert(puzzles.end(), more.begin(), more.end());
    ASSERT_GE(puzzles.size(), 500u);
    for (const Board& puzzle : puzzles) {
        ASSERT_EQ(count_solutions(puzzle, 2), plain::count_solutions(puzzle, 2)) << text_of(puzzle);
        ASSERT_EQ(count_solutions(puzzle, 2), 1) << text_of(puzzle);
    }
}

Board empty_board() {
    Board board;
    std::fill(board.cells, board.cells + 81, -1);
    return board;
}

// SOLVED without the 6 and 7 of rows 1 and 4 in columns 4 and 5, which can swap: two
// solutions.
Board two_solutions() {
    Board board = board_of(SOLVED);
    for (const int cell : {3, 4, 30, 31}) board.cells[cell] = -1;
    return board;
}

TEST(Solver, CountsOnBoardsAPuzzleMakerMeets) {
    Board repeated = board_of(SOLVED);
    repeated.cells[1] = repeated.cells[0];  // two 5s in row 1
    Board no_digit_left = empty_board();    // (1,1) sees 1..8 in its row and 9 in its column
    for (int column = 1; column < 9; column++)
        no_digit_left.cells[column] = static_cast<int8_t>(column - 1);
    no_digit_left.cells[36] = 8;
    Board repeated_givens_only = empty_board();
    repeated_givens_only.cells[0] = repeated_givens_only.cells[80] = 4;
    repeated_givens_only.cells[10] = 4;  // the same box as (1,1)

    const struct {
        const char* name;
        Board board;
        int limit;
        int solutions;
    } cases[] = {
        {"empty board, limit 1", empty_board(), 1, 1},
        {"empty board, limit 2", empty_board(), 2, 2},
        {"empty board, limit 5", empty_board(), 5, 5},
        {"solved grid", board_of(SOLVED), 2, 1},
        {"solved grid with a repeat", repeated, 2, 0},
        {"a rectangle that swaps, limit 2", two_solutions(), 2, 2},
        {"a rectangle that swaps, limit 3", two_solutions(), 3, 2},
        {"a rectangle that swaps, limit 1", two_solutions(), 1, 1},
        {"a cell with no digit left", no_digit_left, 2, 0},
        {"a repeat in a box, all else empty", repeated_givens_only, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(count_solutions(c.board, c.limit), c.solutions) << c.name;
        EXPECT_EQ(plain::count_solutions(c.board, c.limit), c.solutions) << c.name;
    }
}

TEST(Solver, BarredDigitFindsTheOtherSolution) {
    const Board board = two_solutions();
    // (1,4) holds 6 in SOLVED and 7 in the other solution.
    EXPECT_TRUE(has_solution_barring(board, 3, 5));
    EXPECT_TRUE(has_solution_barring(board, 3, 6));
    EXPECT_TRUE(has_solution_barring(board, 3, 0));  // 1 is no solution's digit there
    Board one_hole = board_of(SOLVED);
    one_hole.cells[40] = -1;
    EXPECT_FALSE(has_solution_barring(one_hole, 40, board_of(SOLVED).cells[40]));
    EXPECT_TRUE(has_solution_barring(one_hole, 40, (board_of(SOLVED).cells[40] + 1) % 9));
}

// A relabelled form of a well-known puzzle without solution. Branching on cells alone, a
// search takes seconds on it and minutes once givens are taken away; branching also on a
// unit's digit with the fewest places, and with box-line, it needs a few dozen positions.
const char* const NO_SOLUTION_17 =
    "040600000060003000000000000000000000090000805035400006000034009000000000000090403";

Board renamed(const Board& board) {
    Board renamed = board;
    for (int8_t& cell : renamed.cells) {
        if (cell >= 0) cell = static_cast<int8_t>((cell + 1) % 9);
    }
    return renamed;
}

Board transposed(const Board& board) {
    Board mirrored;
    for (int cell = 0; cell < 81; cell++)
        mirrored.cells[cell] = board.cells[cell % 9 * 9 + cell / 9];
    return mirrored;
}

// The puzzle with every one, two or three of its givens taken away.
std::set<std::string> with_givens_taken_away(const Board& puzzle) {
    std::vector<int> givens;
    for (int cell = 0; cell < 81; cell++) {
        if (puzzle.cells[cell] >= 0) givens.push_back(cell);
    }
    std::set<std::string> boards;
    for (const int a : givens) {
        for (const int b : givens) {
            for (const int c : givens) {
                Board board = puzzle;
                for (const int cell : {a, b, c}) board.cells[cell] = -1;
                boards.insert(text_of(board));
            }
        }
    }
    return boards;
}

TEST(Solver, SmallPuzzlesWithoutSolutionTakeFewPositions) {
    std::vector<Board> puzzles = {board_of(NO_SOLUTION_17)};
    for (const std::string& fewer : with_givens_taken_away(puzzles[0])) {
        if (plain::count_solutions(board_of(fewer), 1) == 0) puzzles.push_back(board_of(fewer));
    }
    // 14 to 17 givens, in dozens of ways.
    ASSERT_GE(puzzles.size(), 50u);
    for (const Board& puzzle : puzzles) {
        for (const Board& form :
             {puzzle, renamed(puzzle), transposed(puzzle), renamed(transposed(puzzle))}) {
            long positions = 0;
            EXPECT_EQ(count_solutions(form, 2, &positions), 0) << text_of(form);
            EXPECT_LE(positions, 200) << text_of(form);
        }
    }
}

// The givens kept between questions, as a dig changes them (a cell at a time in random
// order, and put back when the puzzle would get a second solution): the same as keeping
// the puzzle's givens afresh, and the same answers as the plain solver.
TEST(Solver, KeptGivensFollowADig) {
    for (int round = 0; round < 10; round++) {
        const Board grid = random_grid();
        Board puzzle = grid;
        KeptGivens kept;
        keep_givens(grid, kept);
        int order[81];
        for (int i = 0; i < 81; i++) order[i] = i;
        std::shuffle(order, order + 81, random_engine);
        for (const int cell : order) {
            take_given_away(kept, cell);
            puzzle.cells[cell] = -1;
            // The dig's question, and the same with another digit barred.
            for (const int digit : {int{grid.cells[cell]}, random_below(9)}) {
                ASSERT_EQ(has_solution_barring(kept, cell, digit),
                          plain::has_solution_barring(puzzle, cell, digit))
                    << "cell " << cell << " digit " << digit << " of " << text_of(puzzle);
            }
            if (has_solution_barring(kept, cell, grid.cells[cell])) {
                put_given_back(kept, cell, grid.cells[cell]);
                puzzle.cells[cell] = grid.cells[cell];
            }
            KeptGivens afresh;
            keep_givens(puzzle, afresh);
            ASSERT_EQ(std::memcmp(&kept, &afresh, sizeof kept), 0) << text_of(puzzle);
        }
    }
}

// The preconditions that the solver and the cell reader state are checked where asserts
// are on (the sanitizer build): each broken one stops the program, naming itself.
struct BrokenPrecondition {
    const char* name;
    void (*call)();
    const char* message;
};

void PrintTo(const BrokenPrecondition& broken, std::ostream* out) {
    *out << broken.name;
}

KeptGivens kept_of(const std::string& text) {
    KeptGivens kept;
    keep_givens(board_of(text), kept);
    return kept;
}

const BrokenPrecondition BROKEN_PRECONDITIONS[] = {
    {"keep_givens_of_a_row_with_a_digit_twice", [] { kept_of("11" + std::string(79, '0')); },
     "keep_givens: a digit repeats in a unit"},
    {"take_given_away_from_an_empty_cell",
     [] {
         KeptGivens kept = kept_of("1" + std::string(80, '0'));
         take_given_away(kept, 1);
     },
     "take_given_away: the cell holds no given"},
    {"put_given_back_on_a_given",
     [] {
         KeptGivens kept = kept_of("1" + std::string(80, '0'));
         put_given_back(kept, 0, 1);
     },
     "put_given_back: the cell holds a given"},
    {"put_given_back_beside_the_same_digit",
     [] {
         KeptGivens kept = kept_of("1" + std::string(80, '0'));
         put_given_back(kept, 1, 0);
     },
     "put_given_back: a given sharing a unit with the cell holds the digit"},
    {"take_cell_byte_after_the_81st_cell",
     [] {
         CellReader reader;
         Board cells;
         for (int i = 0; i < 81; i++) take_cell_byte(reader, cells, '0');
         take_cell_byte(reader, cells, '0');
     },
     "take_cell_byte: the 81st cell was taken already"},
};

class Precondition : public ::testing::TestWithParam<BrokenPrecondition> {};

TEST_P(Precondition, BrokenStopsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in this build";
#else
    const BrokenPrecondition& broken = GetParam();
    EXPECT_DEATH(broken.call(), broken.message);
#endif
}

INSTANTIATE_TEST_SUITE_P(Solver, Precondition, ::testing::ValuesIn(BROKEN_PRECONDITIONS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, FillMakesASolutionOfTheBoard) {
    RandomSource random;
    seed_random_source(random, 1);
    for (int round = 0; round < 1000; round++) {
        const Board board = random_partial_board(round);
        Board filled = board;
        const bool found = fill_random_solution(filled, random);
        ASSERT_EQ(found, plain::count_solutions(board, 1) == 1) << text_of(board);
        if (found) {
            ASSERT_TRUE(plain::solves(filled, board))
                << text_of(board) << " filled " << text_of(filled);
        } else {
            ASSERT_EQ(text_of(filled), text_of(board)) << "a board without solution was changed";
        }
    }
}

// Complete grids from an empty board: valid, the same for the same seed, and varied.
TEST(Solver, FillOfAnEmptyBoardDependsOnTheSeedAlone) {
    std::vector<std::string> grids;
    for (uint64_t seed = 0; seed < 200; seed++) {
        RandomSource random;
        seed_random_source(random, seed);
        Board grid = empty_board();
        ASSERT_TRUE(fill_random_solution(grid, random));
        ASSERT_TRUE(plain::solves(grid, empty_board())) << text_of(grid);
        grids.push_back(text_of(grid));

        seed_random_source(random, seed);
        Board again = empty_board();
        fill_random_solution(again, random);
        EXPECT_EQ(text_of(again), grids.back()) << "seed " << seed;
    }
    std::sort(grids.begin(), grids.end());
    EXPECT_EQ(std::unique(grids.begin(), grids.end()), grids.end()) << "two seeds, one grid";
    // Every digit starts some grid: the first guess is not always the same.
    int first_digits = 0;
    for (const std::string& grid : grids) first_digits |= 1 << (grid[0] - '1');
    EXPECT_EQ(first_digits, 0x1ff);
}

// The published algorithms, SplitMix64 and xoshiro256**, give these numbers (worked out
// apart from this code); a change here would change every seed's puzzles.
TEST(RandomSource, NumbersAreThePublishedAlgorithms) {
    const struct {
        uint64_t seed;
        uint64_t state[4];  // the first four SplitMix64 numbers from the seed
        uint64_t first[3];  // xoshiro256** from that state
    } cases[] = {
        {0,
         {0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4, 0x06c45d188009454f, 0xf88bb8a8724c81ec},
         {0x99ec5f36cb75f2b4, 0xbf6e1f784956452a, 0x1a5f849d4933e6e0}},
        {1,
         {0x910a2dec89025cc1, 0xbeeb8da1658eec67, 0xf893a2eefb32555e, 0x71c18690ee42c90b},
         {0xb3f2af6d0fc710c5, 0x853b559647364cea, 0x92f89756082a4514}},
        {20260101,
         {0xf2acd20ec0fad03a, 0x2c482c33d2ab04c6, 0xc0fa83c1251e50b4, 0xc570b66e1b950beb},
         {0x57e28e0407eb6ade, 0xae12aadc7d2056a3, 0x007b518906d1df4f}},
    };
    for (const auto& c : cases) {
        RandomSource random;
        seed_random_source(random, c.seed);
        for (int i = 0; i < 4; i++) EXPECT_EQ(random.state[i], c.state[i]) << c.seed;
        for (const uint64_t expected : c.first) EXPECT_EQ(next_random(random), expected) << c.seed;
    }
}

TEST(RandomSource, BoundedNumbersStayInBoundsAndReachEveryValue) {
    RandomSource random;
    seed_random_source(random, 7);
    for (const int bound : {1, 2, 3, 9, 41, 81, 1000}) {
        std::vector<int> hits(bound);
        for (int i = 0; i < bound * 50; i++) {
            const int number = random_below(random, bound);
            ASSERT_GE(number, 0);
            ASSERT_LT(number, bound);
            hits[number]++;
        }
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 0), 0) << "bound " << bound;
    }
}

// The inverse of an odd number modulo 2^64: each step of Newton's iteration doubles the
// low bits that are right, and an odd number is its own inverse to 3 bits.
uint64_t inverse_of(uint64_t odd) {
    uint64_t inverse = odd;
    for (int i = 0; i < 5; i++) inverse *= 2 - odd * inverse;
    return inverse;
}

// A source whose next number is `first`: xoshiro256** gives rotl(s[1] * 5, 7) * 9.
RandomSource source_giving(uint64_t first) {
    RandomSource random;
    seed_random_source(random, 1);
    const uint64_t rotated = first * inverse_of(9);
    random.state[1] = ((rotated >> 7) | (rotated << 57)) * inverse_of(5);
    return random;
}

// Above the last whole multiple of the bound, a number would favour the low results: it is
// thrown away and the next one drawn. Just below, it is kept.
TEST(RandomSource, BoundedNumbersThrowAwayTheTopPartialRange) {
    for (const int bound : {3, 10, 41, 81, 1000}) {
        const uint64_t usable = UINT64_MAX - UINT64_MAX % static_cast<uint64_t>(bound);

        RandomSource random = source_giving(usable);
        RandomSource unbounded = random;
        ASSERT_EQ(next_random(unbounded), usable);
        const uint64_t second = next_random(unbounded);
        ASSERT_LT(second, usable);
        EXPECT_EQ(random_below(random, bound), static_cast<int>(second % bound)) << bound;
        EXPECT_EQ(next_random(random), next_random(unbounded)) << "two numbers drawn, " << bound;

        random = source_giving(usable - 1);
        unbounded = random;
        next_random(unbounded);
        EXPECT_EQ(random_below(random, bound), static_cast<int>((usable - 1) % bound)) << bound;
        EXPECT_EQ(next_random(random), next_random(unbounded)) << "one number drawn, " << bound;
    }
}

}  // namespace
