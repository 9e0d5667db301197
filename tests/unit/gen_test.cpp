// The generator's steps on their own: the complete grid it fills, the puzzle it digs out of
// it (one solution, every given needed, symmetric when asked), the check of the coach's
// narration on the sample puzzles, whose narrations are known, and the set of puzzles
// written that keeps a run from writing one twice.
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNT_WITH_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define COUNT_WITH_SANITIZER 1
#endif
#ifdef COUNT_WITH_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "board_text.h"
#include "gen/generator.h"
#include "gen/puzzle_set.h"
#include "gen/reach.h"
#include "model/puzzle_text.h"
#include "plain_solver.h"

namespace {

// A sample puzzle, read as the coach reads its file.
Board sample(const std::string& name) {
    std::ifstream in(std::string(PUZZLES_DIR) + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    CellReader reader;
    Board puzzle = {};
    for (const char byte : bytes) {
        if (take_cell_byte(reader, puzzle, static_cast<unsigned char>(byte))) break;
    }
    EXPECT_EQ(reader.cells, 81) << name;
    return puzzle;
}

TEST(GenSteps, FillMakesAValidCompleteGrid) {
    RandomSource random;
    seed_random_source(random, 3);
    Board empty;
    for (int8_t& cell : empty.cells) cell = -1;
    for (int round = 0; round < 200; round++) {
        Board grid;
        fill_grid(grid, random);
        ASSERT_TRUE(plain::solves(grid, empty)) << text_of(grid);
    }
}

TEST(GenSteps, DigLeavesAMinimalPuzzleOfTheGrid) {
    RandomSource random;
    seed_random_source(random, 4);
    for (const Symmetry symmetry : {SYMMETRY_HALF_TURN, SYMMETRY_NONE}) {
        for (int round = 0; round < 25; round++) {
            Board solution;
            fill_grid(solution, random);
            Board puzzle;
            dig(solution, symmetry, random, puzzle);
            ASSERT_EQ(plain::count_solutions(puzzle, 2), 1) << text_of(puzzle);
            for (int cell = 0; cell < 81; cell++) {
                if (puzzle.cells[cell] < 0) continue;
                EXPECT_EQ(puzzle.cells[cell], solution.cells[cell]);
                const int mirror = symmetry == SYMMETRY_HALF_TURN ? 80 - cell : cell;
                EXPECT_GE(puzzle.cells[mirror], 0) << "half turn of " << cell;
                Board fewer = puzzle;
                fewer.cells[cell] = -1;
                fewer.cells[mirror] = -1;
                EXPECT_EQ(plain::count_solutions(fewer, 2), 2)
                    << "given " << cell << " of " << text_of(puzzle);
            }
        }
    }
}

TEST(GenSteps, NarrationCheckOnTheSamplePuzzles) {
    const struct {
        const char* file;
        bool singles, box_line, twins, both, hidden_pairs, any;
    } cases[] = {
        {"singles.txt", true, false, false, false, false, true},
        {"box_line.txt", false, true, false, false, false, true},
        {"hidden_pair.txt", false, false, true, false, true, true},
        // Box-line reports and a hidden pair: both, and for the old word a twins puzzle.
        {"mixed_eliminations.txt", false, false, false, true, true, true},
        {"give_up.txt", false, false, false, false, false, false},
        {"box_pair_give_up.txt", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const Board puzzle = sample(c.file);
        EXPECT_EQ(narration_fits(puzzle, NEEDS_SINGLES), c.singles) << c.file;
        EXPECT_EQ(narration_fits(puzzle, NEEDS_BOX_LINE), c.box_line) << c.file;
        EXPECT_EQ(narration_fits(puzzle, NEEDS_TWINS), c.twins) << c.file;
        EXPECT_EQ(narration_fits(puzzle, NEEDS_BOTH), c.both) << c.file;
        EXPECT_EQ(narration_fits(puzzle, NEEDS_HIDDEN_PAIRS), c.hidden_pairs) << c.file;
        EXPECT_EQ(narration_fits(puzzle, NEEDS_ANY), c.any) << c.file;
    }
}

// Put back: up to the count asked, from the solution, keeping the symmetry and the class;
// refused when the dig left more givens, or (with the half turn) an odd difference and
// the centre already given.
TEST(GenSteps, PutBackReachesTheCountOrRefuses) {
    RandomSource random;
    seed_random_source(random, 11);
    for (int round = 0; round < 20; round++) {
        Board solution;
        fill_grid(solution, random);
        Board dug;
        dig(solution, SYMMETRY_HALF_TURN, random, dug);
        int givens = 0;
        for (const int8_t cell : dug.cells) givens += cell >= 0;
        Board puzzle = dug;
        EXPECT_FALSE(
            put_back_givens(solution, SYMMETRY_HALF_TURN, NEEDS_ANY, givens - 1, random, puzzle));
        const int target = dug.cells[40] >= 0 ? givens + 10 : givens + 11;
        puzzle = dug;
        ASSERT_TRUE(
            put_back_givens(solution, SYMMETRY_HALF_TURN, NEEDS_ANY, target, random, puzzle));
        int now = 0;
        for (int cell = 0; cell < 81; cell++) {
            now += puzzle.cells[cell] >= 0;
            EXPECT_EQ(puzzle.cells[cell] >= 0, puzzle.cells[80 - cell] >= 0) << cell;
            // The dug givens stay; every given is the solution's.
            EXPECT_TRUE(dug.cells[cell] < 0 || puzzle.cells[cell] == dug.cells[cell]) << cell;
            EXPECT_TRUE(puzzle.cells[cell] < 0 || puzzle.cells[cell] == solution.cells[cell]);
        }
        EXPECT_EQ(now, target);
        if (dug.cells[40] >= 0) {
            puzzle = dug;
            EXPECT_FALSE(put_back_givens(solution, SYMMETRY_HALF_TURN, NEEDS_ANY, givens + 1,
                                         random, puzzle));
        }
    }
}

// The set packs a puzzle four bits a cell, sixteen cells a word: cells 15 and 16 lie on
// either side of the first edge between words, and cell 80 alone in the last word.
TEST(GenPuzzleSet, TellsPuzzlesApartAtTheEdgesOfItsPacking) {
    const Board puzzle = sample("singles.txt");
    PuzzleSet puzzles;
    EXPECT_TRUE(add_new_puzzle(puzzles, puzzle));
    EXPECT_FALSE(add_new_puzzle(puzzles, puzzle)) << "the same puzzle twice";
    for (const int cell : {15, 16, 80}) {
        for (int value = -1; value < 9; value++) {
            if (value == puzzle.cells[cell]) continue;
            Board other = puzzle;
            other.cells[cell] = static_cast<int8_t>(value);
            EXPECT_TRUE(add_new_puzzle(puzzles, other)) << "cell " << cell << " " << value;
            EXPECT_FALSE(add_new_puzzle(puzzles, other)) << "cell " << cell << " " << value;
        }
    }
    EXPECT_EQ(puzzles.size(), 1u + 3 * 9);
}

// The bytes the process holds from its allocator, the allocator's own share included
// (under AddressSanitizer, which brings its own allocator, what was asked for).
std::size_t bytes_in_use() {
#ifdef COUNT_WITH_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// What the manual says and the count's limit assumes: no more than
// PUZZLE_SET_BYTES_PER_PUZZLE a puzzle, also right after the table has grown.
TEST(GenPuzzleSet, TakesNoMoreMemoryAPuzzleThanItSays) {
    const std::size_t before = bytes_in_use();
    PuzzleSet puzzles;
    std::size_t buckets = puzzles.bucket_count();
    double most = 0;
    double last = 0;
    for (int n = 1; n <= 200000; n++) {
        Board puzzle = {};
        for (int cell = 0, rest = n; cell < 6; cell++, rest /= 10) {
            puzzle.cells[cell] = static_cast<int8_t>(rest % 10 - 1);
        }
        ASSERT_TRUE(add_new_puzzle(puzzles, puzzle));
        if (n < 10000 || (n % 10000 != 0 && puzzles.bucket_count() == buckets)) continue;
        buckets = puzzles.bucket_count();
        last = static_cast<double>(bytes_in_use() - before) / n;
        most = std::max(most, last);
    }
    EXPECT_LE(most, PUZZLE_SET_BYTES_PER_PUZZLE);
    EXPECT_GE(last, sizeof(PuzzleKey)) << "the memory is not measured";
}

}  // namespace

// The measured reach: every class and symmetry is in the table, a request inside its range
// has an estimate that grows towards the ends, one outside has none, and the default bound
// on tries leaves a hundred times the estimate.
TEST(GenReach, EveryClassHasItsRangeAndEstimatesGrowTowardsItsEnds) {
    for (const Needs needs :
         {NEEDS_ANY, NEEDS_SINGLES, NEEDS_BOX_LINE, NEEDS_TWINS, NEEDS_BOTH, NEEDS_HIDDEN_PAIRS}) {
        for (const Symmetry symmetry : {SYMMETRY_HALF_TURN, SYMMETRY_NONE}) {
            const GivensReach& reach = givens_reach(needs, symmetry);
            EXPECT_EQ(reach.needs, needs);
            EXPECT_EQ(reach.symmetry, symmetry);
            ASSERT_LE(reach.lowest, reach.half_low);
            ASSERT_LE(reach.half_low, reach.half_high);
            ASSERT_LE(reach.half_high, reach.highest);
            EXPECT_EQ(expected_tries(reach, reach.lowest - 1), 0.0);
            EXPECT_EQ(expected_tries(reach, reach.highest + 1), 0.0);
            EXPECT_DOUBLE_EQ(expected_tries(reach, 0), reach.tries_a_fit);
            double previous = expected_tries(reach, reach.half_high);
            for (int givens = reach.half_high + 1; givens <= reach.highest; givens++) {
                EXPECT_GT(expected_tries(reach, givens), previous) << givens;
                previous = expected_tries(reach, givens);
            }
            // A hundredth of the fitting tries at the end of a rare range, half in the common.
            const double share_at_highest = reach.highest > reach.half_high ? 0.01 : 0.5;
            EXPECT_NEAR(expected_tries(reach, reach.highest), reach.tries_a_fit / share_at_highest,
                        1e-6);
            EXPECT_GE(default_max_tries(reach, reach.highest, 3),
                      static_cast<uint64_t>(300 * expected_tries(reach, reach.highest)));
        }
    }
    EXPECT_EQ(default_max_tries(givens_reach(NEEDS_ANY, SYMMETRY_NONE), 0, 5), 5000u);
}
