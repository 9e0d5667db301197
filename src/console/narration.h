// The hint narration loop: hint after hint until the puzzle is complete or no hint is
// left, then the final board and one last key. Never returns.
#pragma once

#include "console/session.h"

[[noreturn]] void narrate_hints(Session& session);

// The whole dialogue on the puzzle stream opened: the banner, the puzzle read, the first
// board and the hints. Never returns.
[[noreturn]] void coach_puzzle(Session& session);
