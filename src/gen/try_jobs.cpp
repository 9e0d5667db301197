#include "gen/try_jobs.h"

#include <cassert>

#include "platform/threads.h"
#include "solver/random.h"

// SplitMix64's finaliser: every bit of the result depends on every bit of `value`.
static uint64_t mix_bits(uint64_t value) {
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9;
    value = (value ^ (value >> 27)) * 0x94d049bb133111eb;
    return value ^ (value >> 31);
}

bool run_try(const TryRequest& request, uint64_t number, Board& puzzle) {
    assert(number < request.max_tries);
    RandomSource random;
    seed_random_source(random, mix_bits(request.seed ^ mix_bits(number + 1)));
    return try_puzzle(request.needs, request.symmetry, request.givens, random, puzzle);
}

namespace {

struct TrySlot {
    Board puzzle;
    bool fits;
    bool over;  // under the gate
};

}  // namespace

// Try n lives in slot n % slot_count, from when a worker takes it to when the run takes it
// back; workers take a try only while its slot is free.
struct TryJobs {
    TryRequest request;
    WorkerCrew crew;
    TrySlot* slots;
    uint64_t slot_count;
    uint64_t started;  // tries a worker has taken (under the gate)
    uint64_t taken;    // tries the run has taken back (under the gate)
};

static void work(void* context) {
    TryJobs& jobs = *static_cast<TryJobs*>(context);
    enter_gate(*jobs.crew.gate);
    while (!jobs.crew.ending) {
        if (jobs.started - jobs.taken == jobs.slot_count ||
            jobs.started == jobs.request.max_tries) {
            wait_in_gate(*jobs.crew.gate, 1000);
            continue;
        }
        const uint64_t number = jobs.started++;
        TrySlot& slot = jobs.slots[number % jobs.slot_count];
        leave_gate(*jobs.crew.gate);
        slot.fits = run_try(jobs.request, number, slot.puzzle);
        enter_gate(*jobs.crew.gate);
        slot.over = true;
        wake_gate(*jobs.crew.gate);
    }
    leave_gate(*jobs.crew.gate);
}

TryJobs* start_try_jobs(const TryRequest& request, int count) {
    assert(count >= 1);
    TryJobs* jobs = new TryJobs{};
    jobs->request = request;
    // Tries take very unequal times: room for several a job keeps every job busy while
    // the run waits for a long one.
    jobs->slot_count = 4 * static_cast<uint64_t>(count);
    jobs->slots = new TrySlot[jobs->slot_count]{};
    start_crew(jobs->crew, count, work, jobs);
    return jobs;
}

void end_try_jobs(TryJobs* jobs) {
    end_crew(jobs->crew);
    delete[] jobs->slots;
    delete jobs;
}

bool take_try(TryJobs& jobs, bool& fits, Board& puzzle) {
    TrySlot& slot = jobs.slots[jobs.taken % jobs.slot_count];
    enter_gate(*jobs.crew.gate);
    if (!slot.over) wait_in_gate(*jobs.crew.gate, 100);
    const bool over = slot.over;
    if (over) {
        fits = slot.fits;
        puzzle = slot.puzzle;
        slot.over = false;
        jobs.taken++;
        wake_gate(*jobs.crew.gate);
    }
    leave_gate(*jobs.crew.gate);
    return over;
}
