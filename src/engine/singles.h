// Forced placements ("singles") read from the candidate grid alone.
#pragma once

#include "model/puzzle.h"

enum HintKind {
    HINT_NONE = -1,
    HINT_ONLY_VALUE = 1,
    HINT_COLUMN_SINGLE = 2,
    HINT_ROW_SINGLE = 3,
    HINT_BOX_SINGLE = 4,
    HINT_SOLVED = 5,
};

// Each finder writes row, column and digit only when it finds something, and returns
// its HintKind then, 0 otherwise.
int find_column_single(const PuzzleState& state, int& row, int& column, int& digit);
int find_row_single(const PuzzleState& state, int& row, int& column, int& digit);
int find_box_single(const PuzzleState& state, int& row, int& column, int& digit);
int find_only_value(const PuzzleState& state, int& row, int& column, int& digit);

// Column, row, box and only-value finders in that order; the first that finds wins.
HintKind find_single(const PuzzleState& state, int& row, int& column, int& digit);
