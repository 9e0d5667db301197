// Reading the 81 cells of the puzzle file.
#pragma once

// Fills the board from next_byte (0..255, or -1 at end of input): "0" is an empty cell,
// "1".."9" a digit, "<" or ">" starts again at the first cell, every other byte is
// passed over. Stops right after the 81st digit. 1 when all cells were read, 0 when
// the input ended first.
int read_cells(int (*next_byte)());

// read_cells from the puzzle file; a short input prints the short-input text and ends
// the process.
void read_puzzle();
