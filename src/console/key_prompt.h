// The one pause of the dialogue.
#pragma once

#include "console/session.h"

// Waits for a key: "b"/"B" shows the board and "h"/"H" the candidate table and goes on
// waiting; "q"/"Q" or a line feed ends the process; any other key returns. Returns at
// once in automatic mode.
void wait_key(Session& session);
