/*
 * Starts `count` worker threads that all run `run` with the same context, and ends them.
 * `end_crew` sets `crew.ending` under the gate and wakes it, then joins every thread before the
 * gate and the thread array are freed.
 */
#include <cassert>

#include "platform/threads.h"

void start_crew(WorkerCrew& crew, int count, void (*run)(void* context), void* context) {
    assert(count >= 1);
    crew.gate = make_gate();
    crew.ending = false;
    crew.count = count;
    crew.threads = new WorkerThread*[count];
    for (int i = 0; i < count; i++) crew.threads[i] = start_worker(run, context);
}

void end_crew(WorkerCrew& crew) {
    enter_gate(*crew.gate);
    // Set while the gate is held and followed by a wake, and all of this happens before any join
    // waits on a worker.
    crew.ending = true;
    wake_gate(*crew.gate);
    leave_gate(*crew.gate);
    for (int i = 0; i < crew.count; i++) join_worker(crew.threads[i]);
    remove_gate(crew.gate);
    delete[] crew.threads;
}
