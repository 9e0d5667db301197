// Solutions of a board, by search: what a puzzle maker needs to know (has this puzzle one
// solution, none, or more?) and to make (a random complete grid). It works on a Board of
// its own, never on the coach's board or candidates, and keeps its state in the call or in
// a KeptGivens that its caller owns.
#pragma once

#include <cstdint>

#include "model/puzzle.h"
#include "solver/random.h"

// The solutions of `givens` (-1 an empty cell), counted up to `limit` (1 or more): 0,
// or a number up to `limit`, where `limit` stands for that many or more. Givens that
// repeat a digit in a row, column or box have none. When `positions` is not null, it
// receives the number of positions the search looked at: one, and one more for each
// branch it tried.
int count_solutions(const Board& givens, int limit, long* positions = nullptr);

// Whether `givens` have a solution in which the empty `cell` holds another digit than
// `digit`, the barred digit. A puzzle maker's question: when a proper puzzle has `digit`
// in `cell` and the cell is emptied, the puzzle stays proper exactly when the answer is no.
bool has_solution_barring(const Board& givens, int cell, int digit);

// Fills the empty cells of `board` with one of its solutions, chosen with `random`, and
// returns true; returns false, with the board unchanged, when there is none. An empty
// board becomes a random complete grid.
bool fill_random_solution(Board& board, RandomSource& random);

// The givens of a puzzle that a puzzle maker changes one at a time, kept the way the search
// starts from them, so that taking a given away or putting it back costs a few bit
// operations instead of a pass over the whole board. Its layout is the search's (see
// solver.cpp); use it through the functions below.
struct KeptGivens {
    uint32_t givens[9][3];  // digit, band: the cells that hold it as a given
    uint32_t places[9][3];  // digit, band: the cells that hold it or may take it
    uint32_t empty[3];      // band: the cells without a given
};

// Keeps the givens of `grid`, which must repeat no digit in a row, column or box.
void keep_givens(const Board& grid, KeptGivens& kept);

// Empties the given cell `cell`.
void take_given_away(KeptGivens& kept, int cell);

// Gives the empty `cell` the digit `digit`, which no given it shares a unit with holds.
void put_given_back(KeptGivens& kept, int cell, int digit);

// has_solution_barring, asked of the kept givens.
bool has_solution_barring(const KeptGivens& kept, int cell, int digit);
