#pragma once

// How a run ends, as its exit status.
enum ExitStatus {
    EXIT_QUIT = 0,           // the user pressed a quit key
    EXIT_ANSWERED = 0,       // --help or --version has printed its answer
    EXIT_NARRATION_END = 1,  // solved, or no more hints; also after a complete puzzle
    EXIT_SHORT_INPUT = 2,    // no usable puzzle: wrong arguments, unreadable or short file
    EXIT_USAGE_ERROR = 2,    // an option the program does not know
};
