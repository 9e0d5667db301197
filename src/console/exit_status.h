#pragma once

// How a run ends, as its exit status.
enum ExitStatus {
    EXIT_QUIT = 0,           // the user pressed a quit key
    EXIT_NARRATION_END = 1,  // solved, or no more hints; also after a complete puzzle
    EXIT_SHORT_INPUT = 2,    // no usable puzzle: wrong arguments, unreadable or short file
};
