#include "gen/generator.h"

#include "rating/rating.h"
#include "solver/solver.h"

void fill_grid(Board& grid, RandomSource& random) {
    // The three boxes on the diagonal share no row or column: each takes the nine digits in
    // any order, and the solver completes the rest, which it always can (its answer is
    // checked all the same).
    do {
        for (int8_t& cell : grid.cells) cell = -1;
        for (int box = 0; box < 3; box++) {
            int digits[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
            shuffle(random, digits, 9);
            for (int i = 0; i < 9; i++) {
                grid.cells[(box * 3 + i / 3) * 9 + box * 3 + i % 3] =
                    static_cast<int8_t>(digits[i]);
            }
        }
    } while (!fill_random_solution(grid, random));
}

namespace {

// Whether the puzzle, whose one solution was `solution` before `cell` and `mirror` (the
// same cell, or another) were taken away from the kept givens, still has no other. Another
// solution would differ from it in one of the two: in `cell`, or else, with `cell` as
// before, in `mirror`.
bool keeps_one_solution(KeptGivens& kept, const Board& solution, int cell, int mirror) {
    if (has_solution_barring(kept, cell, solution.cells[cell])) return false;
    if (mirror == cell) return true;
    put_given_back(kept, cell, solution.cells[cell]);
    const bool other = has_solution_barring(kept, mirror, solution.cells[mirror]);
    take_given_away(kept, cell);
    return !other;
}

}  // namespace

void dig(const Board& solution, Symmetry symmetry, RandomSource& random, Board& puzzle) {
    // With the half turn, cells 0..40 stand for themselves and their mirrors 80..40.
    const int first_cells = symmetry == SYMMETRY_HALF_TURN ? 41 : 81;
    int order[81];
    for (int i = 0; i < first_cells; i++) order[i] = i;
    shuffle(random, order, first_cells);
    puzzle = solution;
    // The solver keeps the givens between questions: each question takes one or two away.
    KeptGivens kept;
    keep_givens(solution, kept);
    for (int i = 0; i < first_cells; i++) {
        const int cell = order[i];
        const int mirror = symmetry == SYMMETRY_HALF_TURN ? 80 - cell : cell;
        take_given_away(kept, cell);
        if (mirror != cell) take_given_away(kept, mirror);
        if (keeps_one_solution(kept, solution, cell, mirror)) {
            puzzle.cells[cell] = -1;
            puzzle.cells[mirror] = -1;
        } else {
            put_given_back(kept, cell, solution.cells[cell]);
            if (mirror != cell) put_given_back(kept, mirror, solution.cells[mirror]);
        }
    }
}

bool narration_fits(const Board& puzzle, Needs needs) {
    Rating rating;
    rate_narration(puzzle, rating);
    const NarrationClass found = narration_class(rating);
    switch (needs) {
        case NEEDS_SINGLES:
            return found == CLASS_BASIC_MOVES;
        case NEEDS_BOX_LINE:
            return found == CLASS_BOX_LINE;
        case NEEDS_TWINS_NO_BOX_LINE:
            return found == CLASS_TWINS;
        case NEEDS_BOTH:
            return found == CLASS_BOTH;
        case NEEDS_SOME_TWINS:
            return found == CLASS_TWINS || found == CLASS_BOTH;
        case NEEDS_ANY:
            break;
    }
    return found != CLASS_NEEDS_MORE;
}

static int count_givens(const Board& puzzle) {
    int givens = 0;
    for (const int8_t cell : puzzle.cells) givens += cell >= 0;
    return givens;
}

bool put_back_givens(const Board& solution, Symmetry symmetry, Needs needs, int givens,
                     RandomSource& random, Board& puzzle) {
    const bool half_turn = symmetry == SYMMETRY_HALF_TURN;
    int count = count_givens(puzzle);
    // With the half turn every pair adds two: only the centre cell can make up an odd
    // difference.
    if (count > givens || (half_turn && (givens - count) % 2 == 1 && puzzle.cells[40] >= 0)) {
        return false;
    }
    const int first_cells = half_turn ? 41 : 81;
    int order[81];
    for (int i = 0; i < first_cells; i++) order[i] = i;
    shuffle(random, order, first_cells);
    for (int i = 0; i < first_cells && count < givens; i++) {
        const int cell = order[i];
        const int mirror = half_turn ? 80 - cell : cell;
        const int added = mirror == cell ? 1 : 2;
        if (puzzle.cells[cell] >= 0 || count + added > givens) continue;
        // A given from the one solution keeps it the one solution; only the narration
        // can change.
        puzzle.cells[cell] = solution.cells[cell];
        puzzle.cells[mirror] = solution.cells[mirror];
        if (narration_fits(puzzle, needs)) {
            count += added;
        } else {
            puzzle.cells[cell] = -1;
            puzzle.cells[mirror] = -1;
        }
    }
    return count == givens;
}

bool try_puzzle(Needs needs, Symmetry symmetry, int givens, RandomSource& random, Board& puzzle) {
    Board solution;
    fill_grid(solution, random);
    dig(solution, symmetry, random, puzzle);
    if (!narration_fits(puzzle, needs)) return false;
    return givens == 0 || put_back_givens(solution, symmetry, needs, givens, random, puzzle);
}
