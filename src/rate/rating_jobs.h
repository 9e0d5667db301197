// Puzzles rated by worker threads, each with an engine of its own, and handed back in the
// order they were queued: the rows of a run are the same however many jobs rate them.
//
// Puzzles are queued and rated in batches; the lock is taken once a batch, never while a
// puzzle is rated. Memory stays a few batches a job, whatever the input.
#pragma once

#include <cstdint>

#include "model/puzzle.h"
#include "rating/rating.h"

struct RatedPuzzle {
    const char* source;  // the input's name, as the row's first field
    uint64_t line;
    Board cells;
    Rating rating;
};

struct RatingJobs;

// `jobs` worker threads, 1 or more, started at once.
RatingJobs* start_rating_jobs(int jobs);

// Ends the workers, once every queued puzzle has been taken back.
void end_rating_jobs(RatingJobs* jobs);

// Whether the queue is full: a rated puzzle must be taken back before the next is queued.
bool rating_queue_full(const RatingJobs& jobs);

void queue_puzzle(RatingJobs& jobs, const char* source, uint64_t line, const Board& cells);

// Whether every puzzle queued has been taken back.
bool rating_queue_empty(const RatingJobs& jobs);

// The oldest puzzle queued and not yet taken back, once it is rated: with `wait`, waiting
// for it a tenth of a second at most (a stop signal is only noted meanwhile). Null when it
// is not rated by then, or none is queued. Valid up to the next call.
const RatedPuzzle* take_rated_puzzle(RatingJobs& jobs, bool wait);
