// The command line of masumekuri-gen.
#pragma once

#include <cstdint>

#include "gen/generator.h"

struct GenOptions {
    uint64_t count = 1;
    Needs needs = NEEDS_ANY;
    Symmetry symmetry = SYMMETRY_HALF_TURN;
    bool seeded = false;  // a --seed was given
    uint64_t seed = 0;
    bool dots = false;  // "." for an empty cell instead of "0"
    int givens = 0;     // givens put back to this many; 0 leaves the puzzle minimal
    int jobs = 0;       // tries made at once; 0 until read: one a processor
    // The run ends after this many tries, made or not: the default (when not given) is far
    // beyond what the request takes on average (gen/reach.h).
    uint64_t max_tries = 0;
};

// Reads the arguments in order into `options`: "--name value" or "--name=value", a later
// option winning over an earlier one. --help and --version answer and end the run, and
// so does a mistake, named on standard error with the usage after it, and a --givens that
// puzzles of that --needs and --symmetry do not reach.
void read_options(int argc, char** argv, GenOptions& options);
