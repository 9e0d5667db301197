#include "rate/rating_jobs.h"

#include <cassert>

#include "platform/threads.h"

namespace {

// Enough puzzles that the lock is taken rarely, few enough that a stop or the end of a
// pipe's read waits little.
enum { BATCH_PUZZLES = 256 };

struct Batch {
    RatedPuzzle puzzles[BATCH_PUZZLES];
    int count = 0;
    bool rated = false;  // under the gate
};

}  // namespace

// Batch n (from 0) lives in slot n % slot_count. The main thread fills batch `published`
// and takes rows back from batch `oldest`; the workers take batches in order from `taken`.
struct RatingJobs {
    WorkerCrew crew;
    Batch* slots;
    uint64_t slot_count;
    uint64_t published;  // batches handed to the workers (under the gate)
    uint64_t taken;      // batches a worker has taken (under the gate)
    uint64_t oldest;     // the oldest batch not wholly taken back (main thread only)
    int next_row;        // the next row of the oldest batch to take back
};

static Batch& slot(RatingJobs& jobs, uint64_t batch) {
    return jobs.slots[batch % jobs.slot_count];
}

static void rate_batch(Batch& batch) {
    for (int i = 0; i < batch.count; i++) {
        rate_puzzle(batch.puzzles[i].cells, batch.puzzles[i].rating);
    }
}

static void work(void* context) {
    RatingJobs& jobs = *static_cast<RatingJobs*>(context);
    enter_gate(*jobs.crew.gate);
    for (;;) {
        if (jobs.taken < jobs.published) {
            Batch& batch = slot(jobs, jobs.taken++);
            leave_gate(*jobs.crew.gate);
            rate_batch(batch);
            enter_gate(*jobs.crew.gate);
            batch.rated = true;
            wake_gate(*jobs.crew.gate);
        } else if (jobs.crew.ending) {
            break;
        } else {
            wait_in_gate(*jobs.crew.gate, 1000);
        }
    }
    leave_gate(*jobs.crew.gate);
}

RatingJobs* start_rating_jobs(int count) {
    assert(count >= 1);
    RatingJobs* jobs = new RatingJobs{};
    // Two batches a job, and one being filled, keep every job busy while the oldest waits
    // to be taken back.
    jobs->slot_count = 2 * static_cast<uint64_t>(count) + 1;
    jobs->slots = new Batch[jobs->slot_count];
    start_crew(jobs->crew, count, work, jobs);
    return jobs;
}

void end_rating_jobs(RatingJobs* jobs) {
    assert(rating_queue_empty(*jobs));
    end_crew(jobs->crew);
    delete[] jobs->slots;
    delete jobs;
}

// The batch being filled goes to the workers.
static void publish(RatingJobs& jobs) {
    assert(slot(jobs, jobs.published).count > 0 && !slot(jobs, jobs.published).rated);
    enter_gate(*jobs.crew.gate);
    jobs.published++;
    wake_gate(*jobs.crew.gate);
    leave_gate(*jobs.crew.gate);
}

bool rating_queue_empty(const RatingJobs& jobs) {
    return jobs.oldest == jobs.published && jobs.slots[jobs.published % jobs.slot_count].count == 0;
}

bool rating_queue_full(const RatingJobs& jobs) {
    return jobs.published - jobs.oldest == jobs.slot_count;
}

void queue_puzzle(RatingJobs& jobs, const char* source, uint64_t line, const Board& cells) {
    assert(!rating_queue_full(jobs));
    Batch& batch = slot(jobs, jobs.published);
    RatedPuzzle& puzzle = batch.puzzles[batch.count++];
    puzzle.source = source;
    puzzle.line = line;
    puzzle.cells = cells;
    if (batch.count == BATCH_PUZZLES) publish(jobs);
}

const RatedPuzzle* take_rated_puzzle(RatingJobs& jobs, bool wait) {
    Batch& batch = slot(jobs, jobs.oldest);
    if (jobs.oldest == jobs.published) {
        // The oldest is still being filled: rated only once the workers have it.
        if (!wait || batch.count == 0) return nullptr;
        publish(jobs);
    }
    enter_gate(*jobs.crew.gate);
    if (wait && !batch.rated) wait_in_gate(*jobs.crew.gate, 100);
    const bool rated = batch.rated;
    leave_gate(*jobs.crew.gate);
    if (!rated) return nullptr;
    const RatedPuzzle* puzzle = &batch.puzzles[jobs.next_row++];
    if (jobs.next_row == batch.count) {
        // The slot is free for a new batch once this row is used: the caller uses it
        // before queueing again.
        batch.count = 0;
        batch.rated = false;
        jobs.next_row = 0;
        jobs.oldest++;
    }
    return puzzle;
}
