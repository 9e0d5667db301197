// The engine against real puzzles with unique solutions: every digit it places and every
// candidate it strikes must agree with the solution found here by plain backtracking.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hint_search.h"
#include "grid_fixtures.h"
#include "tested_session.h"

namespace {

struct Puzzle {
    std::string digits;      // 81 characters, '0' for an empty cell
    std::string difficulty;  // as the generator rated it: simple, easy, intermediate, expert
};

std::vector<Puzzle> load_puzzles() {
    std::vector<Puzzle> puzzles;
    std::ifstream in(TEST_DATA_DIR "/soundness_puzzles.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Puzzle p;
        if (fields >> p.digits >> p.difficulty && p.digits.size() == 81) puzzles.push_back(p);
    }
    return puzzles;
}

// Solutions are found on a plain int grid, away from the engine's tables. The search fills
// the empty cell with the fewest possible values first, which keeps hard puzzles quick.
int allowed_values(const int* grid, int cell) {
    const int row = cell / 9, column = cell % 9;
    const int top = row / 3 * 3, left = column / 3 * 3;
    int used = 0;
    for (int i = 0; i < 9; i++) {
        used |= 1 << grid[row * 9 + i];
        used |= 1 << grid[i * 9 + column];
        used |= 1 << grid[(top + i / 3) * 9 + left + i % 3];
    }
    return ~used & 0x3FE;  // bits 1..9
}

// Counts solutions, stopping at two; `solution` holds the last one found.
int solve(int* grid, int* solution) {
    int best = -1, best_values = 0, best_count = 10;
    for (int cell = 0; cell < 81; cell++) {
        if (grid[cell] != 0) continue;
        const int values = allowed_values(grid, cell);
        const int count = __builtin_popcount(values);
        if (count < best_count) best = cell, best_values = values, best_count = count;
    }
    if (best < 0) {
        for (int i = 0; i < 81; i++) solution[i] = grid[i];
        return 1;
    }
    int found = 0;
    for (int value = 1; value <= 9 && found < 2; value++) {
        if (!(best_values & 1 << value)) continue;
        grid[best] = value;
        found += solve(grid, solution);
        grid[best] = 0;
    }
    return found;
}

// The first cell whose placed digit or remaining candidates contradict the solution.
std::string first_contradiction(const int* solution) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            const int answer = solution[r * 9 + c] - 1;
            const int placed = cell_at(r, c);
            const bool wrong = placed >= 0 ? placed != answer : flag_at(r, c, answer) != 1;
            if (wrong) {
                return "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") " +
                       (placed >= 0 ? "holds " + std::to_string(placed + 1)
                                    : "lost candidate " + std::to_string(answer + 1));
            }
        }
    }
    return "";
}

TEST(EngineSoundness, PlacementsAndStrikesAgreeWithTheSolution) {
    const std::vector<Puzzle> puzzles = load_puzzles();
    ASSERT_FALSE(puzzles.empty()) << "no puzzles read from " TEST_DATA_DIR;

    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.digits + " " + puzzle.difficulty);
        int grid[81];
        int solution[81];
        for (int i = 0; i < 81; i++) grid[i] = puzzle.digits[i] - '0';
        ASSERT_EQ(solve(grid, solution), 1) << "test data must have exactly one solution";

        load_board(puzzle.digits.c_str());
        derive_candidates();
        ASSERT_EQ(first_contradiction(solution), "");

        int row = 0, column = 0, digit = 0;
        HintKind kind;
        int placed = 0;
        while ((kind = find_hint(row, column, digit)) != HINT_SOLVED && kind != HINT_NONE) {
            // Eliminations inside find_hint are checked here too: a struck answer shows
            // up as a lost candidate.
            ASSERT_EQ(first_contradiction(solution), "") << "before placement " << placed + 1;
            ASSERT_EQ(digit + 1, solution[row * 9 + column])
                << "placement " << placed + 1 << " at (" << row + 1 << "," << column + 1 << ")";
            place_digit(row, column, digit);
            placed++;
            ASSERT_EQ(first_contradiction(solution), "") << "after placement " << placed;
        }
        ASSERT_EQ(first_contradiction(solution), "") << "after the last search";
        // Singles alone solve the generator's simple and easy puzzles.
        if (puzzle.difficulty == "simple" || puzzle.difficulty == "easy") {
            EXPECT_EQ(kind, HINT_SOLVED);
        }
    }
}

}  // namespace
