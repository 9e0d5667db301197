// How a run of any of the programs ends, as its exit status.
#pragma once

enum ExitStatus {
    // Done as asked: a quit key in the coach, an answer to --help or --version, every
    // puzzle rated, made or drawn.
    EXIT_OK = 0,
    // The coach's narration came to its end (also when the puzzle is complete).
    EXIT_NARRATION_END = 1,
    // The rater or the sheets went on past input they named on standard error: a short
    // line or grid, a puzzle without exactly one solution.
    EXIT_INPUT_NOTED = 1,
    // The run failed, and standard error says why: a mistake in the arguments, no usable
    // input, output that could not be written.
    EXIT_RUN_FAILED = 2,
};
