// The generator's tries, numbered from 0, each seeded from the run's seed and its number:
// try n makes the same puzzle whichever thread makes it, and the run's puzzles are the same
// however many jobs make them. Worker threads take tries in order, a few ahead of the one
// the run waits for, and hand them back in order.
#pragma once

#include <cstdint>

#include "gen/generator.h"
#include "model/puzzle.h"

// What every try of a run asks for.
struct TryRequest {
    Needs needs;
    Symmetry symmetry;
    int givens;
    uint64_t seed;       // the run's
    uint64_t max_tries;  // the run's bound: no try from this number on is made
};

// Try `number` of the run: true when it made a puzzle, in `puzzle`.
bool run_try(const TryRequest& request, uint64_t number, Board& puzzle);

struct TryJobs;

// `jobs` worker threads, 1 or more, started at once on tries 0, 1, 2, ...
TryJobs* start_try_jobs(const TryRequest& request, int jobs);

// Ends the workers once their tries at hand are over; those not taken back are dropped.
void end_try_jobs(TryJobs* jobs);

// The next try in order, once it is over, waiting for it a tenth of a second at most (a
// stop signal is only noted meanwhile): false when it is not over by then. `fits` says
// whether it made a puzzle, in `puzzle`.
bool take_try(TryJobs& jobs, bool& fits, Board& puzzle);
