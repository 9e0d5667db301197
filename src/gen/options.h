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
};

enum OptionsResult {
    OPTIONS_RUN,      // make the puzzles
    OPTIONS_HELP,     // --help
    OPTIONS_VERSION,  // --version
    OPTIONS_BAD,      // standard error has said what is wrong
};

// Reads the arguments in order into `options`: "--name value" or "--name=value", a later
// option winning over an earlier one. The first --help, --version or mistake ends the
// reading; a mistake is reported on standard error, in one line.
OptionsResult read_options(int argc, char** argv, GenOptions& options);
