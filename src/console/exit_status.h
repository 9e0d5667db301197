#pragma once

#include "platform/platform.h"

// How a run ends, as its exit status.
enum ExitStatus {
    EXIT_QUIT = 0,           // the user pressed a quit key
    EXIT_ANSWERED = 0,       // --help or --version has printed its answer
    EXIT_NARRATION_END = 1,  // solved, or no more hints; also after a complete puzzle
    // No usable puzzle: wrong arguments, a file that cannot be opened or read, too few digits.
    EXIT_SHORT_INPUT = EXIT_RUN_FAILED,
    EXIT_USAGE_ERROR = EXIT_RUN_FAILED,  // an option the program does not know
};
