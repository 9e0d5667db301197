// The hint narration loop: hint after hint until the puzzle is complete or no hint is
// left, then the final board and one last key. Never returns.
#pragma once

#include "console/session.h"

[[noreturn]] void narrate_hints(Session& session);
