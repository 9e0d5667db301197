// How many givens the generator's puzzles can have, for each --needs and --symmetry, as
// bench/givens_reach measured it: a request beyond the range is refused at once, and one
// within it gets an estimate of the tries it takes.
#pragma once

#include <cstdint>

#include "gen/generator.h"

struct GivensReach {
    Needs needs;
    Symmetry symmetry;
    double tries_a_fit;  // tries for one puzzle that fits the class, givens aside
    // The givens that at least half of the fitting tries reach (dug down to `half_low`, put
    // back up to `half_high`), and those that at least one in a hundred do.
    int half_low;
    int half_high;
    int lowest;
    int highest;
};

const GivensReach& givens_reach(Needs needs, Symmetry symmetry);

// The tries one puzzle takes on average, for `givens` (0: as dug); 0 when out of reach.
double expected_tries(const GivensReach& reach, int givens);

// The bound on tries when --max-tries is not given: a hundred times what `count` puzzles
// take on average, and at least a thousand tries a puzzle, so that a request within reach
// never meets it in practice.
uint64_t default_max_tries(const GivensReach& reach, int givens, uint64_t count);
