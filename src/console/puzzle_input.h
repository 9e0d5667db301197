// Reading the 81 cells of the puzzle file.
#pragma once

#include "console/session.h"

// read_cells from the puzzle file. A short input prints the short-input text, says on
// standard error why (unless the platform already has) and ends the process. Givens
// that break the rules are used as they are, with a warning on standard error.
void read_puzzle(Session& session);
