// The puzzle text format: 81 cells in row order, "0" for an empty cell, "1".."9" a digit,
// "<" or ">" to start again at the first cell; every other byte is passed over.
#pragma once

#include "model/puzzle.h"

// How far a reading has come. Start from {} for each input.
struct CellReader {
    int cells = 0;           // cells stored since the start or the last "<" or ">" (0..81)
    bool restarted = false;  // a "<" or ">" was read
    bool saw_dot = false;    // a "." was passed over: empty cells written the common way
};

// Takes one byte (0..255) into `into`: 1 once the 81st cell is stored (take no more),
// else 0.
int take_cell_byte(CellReader& reader, Board& into, int byte);

// Fills `into` from next_byte (0..255, or -1 at end of input), stopping right after
// the 81st cell, so nothing after it is read. 1 when all cells were read, 0 when the
// input ended first; `reader` then says how many there were.
int read_cells(int (*next_byte)(), CellReader& reader, Board& into);

// 81 characters "0".."9" in row order, "0" for an empty cell, as a board, and back (82
// bytes, the last a NUL).
Board board_of_digits(const char* digits);
void write_board_digits(const Board& board, char* out);
