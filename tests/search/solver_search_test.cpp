// The solver's search held to bounds of positions: on puzzles climbed to make a count stall
// (stall_puzzles.txt, made by bench/climb_stalls), each in four forms, and on the hardest
// known puzzles, where a weaker way of choosing branches looks at many more positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "board_text.h"
#include "plain_solver.h"
#include "solver/solver.h"

namespace {

// A puzzle as the climb left it, then relabelled, transposed and permuted.
struct ClimbedPuzzle {
    std::string climb;   // the line that says which climb found it
    std::string origin;  // the line that says where it came from
    std::vector<Board> forms;
};

std::vector<ClimbedPuzzle> climbed_puzzles(const std::string& path) {
    std::vector<ClimbedPuzzle> puzzles;
    std::ifstream in(path);
    std::string climb;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# climb", 0) == 0) {
            climb = line;
        } else if (line.rfind("# puzzle ", 0) == 0) {
            puzzles.push_back({climb, line, {}});
        } else if (line.size() == 81 && !puzzles.empty()) {
            puzzles.back().forms.push_back(board_of(line));
        }
    }
    return puzzles;
}

std::vector<Board> puzzles_in(const std::string& path) {
    std::vector<Board> puzzles;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 81) continue;
        std::string cells = line.substr(0, 81);
        for (char& cell : cells) {
            if (cell == '.') cell = '0';
        }
        puzzles.push_back(board_of(cells));
    }
    return puzzles;
}

// The puzzle that made a count look at 3.5 million positions: 13 givens and no solution, as
// three digits confined to two cells of a box leave the third cell of their minicolumn none.
const char* const STALLED_ONCE =
    "000000000050000000003000000000000103004000000005090800000004350010000000020000000";

// The most positions that a count may look at on the puzzles that each climb found, in any
// form. The first two climbs' take 42 at most, the third's 271 (where branching on cells
// took 25,104, 10,359 and 15.6 million). The last climbed against this solver for four
// minutes and found a 15-given puzzle without a solution that takes it 0.9 to 2.0 million
// positions in its four forms here (3.5 million in another), where tdoku's solver makes
// 0.46 to 1.0 million guesses: both search the same way, and neither closes this class.
// Its other puzzles take 37,217 at most.
const struct {
    const char* climb;  // how the line that starts the climb's puzzles begins
    long most;
} MOST_POSITIONS[] = {
    {"# climb_stalls bench/data/clue17.txt 7 12 1500", 200},
    {"# climb_stalls bench/data/clue17.txt 11 12 1500", 200},
    {"# climb from the 200 costliest forms of bench/data/hardest_1905.txt", 1000},
    {"# climb_stalls 2 240 8", 2500000},
};

long most_positions(const std::string& climb) {
    for (const auto& bound : MOST_POSITIONS) {
        if (climb.rfind(bound.climb, 0) == 0) return bound.most;
    }
    ADD_FAILURE() << "no bound for the climb: " << climb;
    return 0;
}

TEST(SolverSearch, ClimbedPuzzlesTakeBoundedPositionsInEveryForm) {
    const std::vector<ClimbedPuzzle> puzzles = climbed_puzzles(TEST_DATA_DIR "/stall_puzzles.txt");
    ASSERT_GE(puzzles.size(), 26u);
    for (const ClimbedPuzzle& puzzle : puzzles) {
        ASSERT_EQ(puzzle.forms.size(), 4u) << puzzle.origin;
        const long most = most_positions(puzzle.climb);
        const int solutions = count_solutions(puzzle.forms[0], 2);
        for (const Board& form : puzzle.forms) {
            long positions = 0;
            EXPECT_EQ(count_solutions(form, 2, &positions), solutions) << text_of(form);
            EXPECT_LE(positions, most) << puzzle.origin << "\n" << text_of(form);
        }
    }
}

TEST(SolverSearch, TriadsFindTheContradictionWithoutABranch) {
    long positions = 0;
    EXPECT_EQ(count_solutions(board_of(STALLED_ONCE), 2, &positions), 0);
    EXPECT_EQ(positions, 1);
}

// A solved grid with its first four rows emptied has 1,224 solutions: a count stopped at any
// limit finds each once, each in a position of its own.
TEST(SolverSearch, CountsOfManySolutionsCountEachOnce) {
    std::string cells =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    for (int cell = 0; cell < 36; cell++) cells[cell] = '0';
    const Board board = board_of(cells);
    const int solutions = plain::count_solutions(board, 5000);
    ASSERT_EQ(solutions, 1224);
    for (const int limit : {1, 2, 1000, 1224, 1225, 5000}) {
        long positions = 0;
        EXPECT_EQ(count_solutions(board, limit, &positions), std::min(limit, solutions)) << limit;
        EXPECT_GE(positions, std::min(limit, solutions)) << limit;
    }
}

// The positions that counting the hardest known puzzles looks at, all told (606,047 today)
// and on the hardest of them (895). Branching on the narrowest choice of cells and units,
// with two such ways taken by turns, took 757,601 all told.
constexpr long HARDEST_POSITIONS = 625000;
constexpr long HARDEST_ONE_POSITIONS = 1000;

TEST(SolverSearch, HardestPuzzlesTakeBoundedPositions) {
    const std::vector<Board> puzzles = puzzles_in(BENCH_DATA_DIR "/hardest_1905.txt");
    ASSERT_EQ(puzzles.size(), 4877u);
    long total = 0;
    for (const Board& puzzle : puzzles) {
        long positions = 0;
        ASSERT_EQ(count_solutions(puzzle, 2, &positions), 1) << text_of(puzzle);
        EXPECT_LE(positions, HARDEST_ONE_POSITIONS) << text_of(puzzle);
        total += positions;
    }
    EXPECT_LE(total, HARDEST_POSITIONS);
}

}  // namespace
