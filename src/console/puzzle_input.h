// Reading the 81 cells of the puzzle file.
#pragma once

// read_cells from the puzzle file; a short input prints the short-input text and ends
// the process.
void read_puzzle();
