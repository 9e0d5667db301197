// The hint narration loop: hint after hint until the puzzle is complete or no hint is
// left, then the final board and one last key. Never returns.
#pragma once

#include "engine/singles.h"

[[noreturn]] void narrate_hints();

// The whole dialogue on the puzzle stream opened: the banner, the puzzle read, the
// first board and the hints. Never returns.
[[noreturn]] void coach_puzzle();

// Told of each hint as its narration starts, before the turn's pause; the page lights
// its cells from it. Null (nobody told) in the console.
extern void (*hint_observer)(HintKind kind, int row, int column, int digit);
