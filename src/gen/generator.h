// Puzzles made to order: proper (one solution), minimal, and finished by the coach's own
// narration with the techniques asked for.
#pragma once

#include "model/puzzle.h"
#include "solver/random.h"

// What the coach's narration in automatic mode must do with a puzzle.
enum Needs {
    NEEDS_ANY,           // finish it
    NEEDS_SINGLES,       // finish it with hidden and naked singles alone
    NEEDS_BOX_LINE,      // finish it, with a box-line report and no hidden-pair report
    NEEDS_HIDDEN_PAIRS,  // finish it, with a hidden-pair report
};

enum Symmetry {
    SYMMETRY_HALF_TURN,  // cell i is a given exactly when cell 80 - i is
    SYMMETRY_NONE,
};

// The three steps of one try.

// Fill: a random complete grid.
void fill_grid(Board& grid, RandomSource& random);

// Dig: empties the cells of a complete grid (with SYMMETRY_HALF_TURN, the cell and its
// mirror at once) one at a time in random order, each only if the puzzle keeps one
// solution. Every given left is then needed: taking it away (with the half turn, it and
// its mirror together) would leave a second solution.
void dig(const Board& solution, Symmetry symmetry, RandomSource& random, Board& puzzle);

// Check the narration: whether the coach, narrating the puzzle as in automatic mode,
// does what `needs` asks for.
bool narration_fits(const Board& puzzle, Needs needs);

// One try of all three steps; true when the puzzle passed the check.
bool try_puzzle(Needs needs, Symmetry symmetry, RandomSource& random, Board& puzzle);
