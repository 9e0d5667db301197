// The hint narration loop: hint after hint until the puzzle is complete or no hint is
// left, then the final board and one last key. Never returns.
#pragma once

#include "console/session.h"

[[noreturn]] void narrate_hints(Session& session);

// One turn of that loop, without its placement: the search, the turn's pause and the
// hint's three stages, or at an ending the pause and the closing text. The page's play
// mode asks this of the learner's board. Returns the hint's kind.
HintKind narrate_next_hint(Session& session);

// The whole dialogue on the puzzle stream opened: the banner, the puzzle read, the first
// board and the hints. Never returns.
[[noreturn]] void coach_puzzle(Session& session);
