// Puzzles made to order: proper (one solution), minimal unless givens are put back, and
// finished by the coach's own narration with the techniques asked for.
#pragma once

#include "model/puzzle.h"
#include "solver/random.h"

// What the coach's narration in automatic mode must do with a puzzle: finish it, in one
// class of rating/rating.h or in any.
enum Needs {
    NEEDS_ANY,
    NEEDS_SINGLES,            // CLASS_BASIC_MOVES
    NEEDS_BOX_LINE,           // CLASS_BOX_LINE
    NEEDS_TWINS_NO_BOX_LINE,  // CLASS_TWINS
    NEEDS_BOTH,               // CLASS_BOTH
    NEEDS_SOME_TWINS,         // at least one twins report: CLASS_TWINS or CLASS_BOTH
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

// Put back: givens of the solution, in random order (with SYMMETRY_HALF_TURN, a cell and
// its mirror at once), until the puzzle has `givens`; each only if the narration still
// does what `needs` asks for. False when the puzzle has more givens already, or runs out
// of cells that keep it fitting. The solution stays the only one.
bool put_back_givens(const Board& solution, Symmetry symmetry, Needs needs, int givens,
                     RandomSource& random, Board& puzzle);

// One try of all the steps (put back only when `givens` is not 0); true when the puzzle
// passed the check.
bool try_puzzle(Needs needs, Symmetry symmetry, int givens, RandomSource& random, Board& puzzle);
