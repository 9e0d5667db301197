// A position of the coach: the board of placed digits and the grid of digits still
// possible in each cell.
#pragma once

#include <cstdint>

// Rows, columns and digits are 0..8 inside the program and shown plus one.
//
// Board: 81 cells, row-major.          CandidateGrid: 729 flags, digit fastest.
//
//   cell = row * 9 + column              flag = row * 81 + column * 9 + digit
//   -1    empty                           1    digit still possible in the cell
//   0..8  digit 1..9 placed               0    digit excluded (always 0 in a filled cell)
//
//   row 0: [c0 c1 c2 ... c8]              row 0: [c0: d0..d8][c1: d0..d8] ... [c8: d0..d8]
//   row 1: [c0 ... ]                      row 1: ...
struct Board {
    int8_t cells[81];
};

struct CandidateGrid {
    uint8_t flags[729];
};

// The two tables of one position, kept together; every operation below takes the position
// it works on.
struct PuzzleState {
    Board board;
    CandidateGrid candidates;
};

inline int8_t& cell_at(PuzzleState& state, int row, int column) {
    return state.board.cells[row * 9 + column];
}

inline const int8_t& cell_at(const PuzzleState& state, int row, int column) {
    return state.board.cells[row * 9 + column];
}

inline uint8_t& flag_at(PuzzleState& state, int row, int column, int digit) {
    return state.candidates.flags[row * 81 + column * 9 + digit];
}

inline const uint8_t& flag_at(const PuzzleState& state, int row, int column, int digit) {
    return state.candidates.flags[row * 81 + column * 9 + digit];
}

// First row (or column) of the box that holds row (or column) `line`.
inline int box_start(int line) {
    return line / 3 * 3;
}

void derive_cell_candidates(PuzzleState& state, int row, int column);
void derive_candidates(PuzzleState& state);
void place_digit(PuzzleState& state, int row, int column, int digit);
int is_solved(const PuzzleState& state);

// A digit placed twice in one unit, which no solution allows.
enum UnitKind { UNIT_ROW, UNIT_COLUMN, UNIT_BOX };
struct Conflict {
    UnitKind unit;
    int index;  // the row or column; a box counted 0..8 in reading order
    int digit;
};

// The first repeated digit on the board: rows 0..8, then columns, then boxes, each unit
// read in order. 1 with the conflict filled in, or 0 when every unit is free of repeats.
int find_conflict(const Board& board, Conflict& conflict);
