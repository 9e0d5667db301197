// Solutions of a board, by search: what a puzzle maker needs to know (has this puzzle one
// solution, none, or more?) and to make (a random complete grid). It works on a Board of
// its own, never on the coach's board or candidates, and keeps its state in the call.
#pragma once

#include "model/puzzle.h"
#include "solver/random.h"

// The solutions of `givens` (-1 an empty cell), counted up to `limit` (1 or more): 0,
// or a number up to `limit`, where `limit` stands for that many or more. Givens that
// repeat a digit in a row, column or box have none.
int count_solutions(const Board& givens, int limit);

// Whether `givens` have a solution in which the empty `cell` holds another digit than
// `digit`. A puzzle maker's question: when a proper puzzle has `digit` in `cell` and the
// cell is emptied, the puzzle stays proper exactly when the answer is no.
bool has_solution_without(const Board& givens, int cell, int digit);

// Fills the empty cells of `board` with one of its solutions, chosen with `random`, and
// returns true; returns false, with the board unchanged, when there is none. An empty
// board becomes a random complete grid.
bool fill_random_solution(Board& board, RandomSource& random);
