// Threads beside the main one, for the programs that spread their work over the
// processors, and the gate where they hand work to one another.
#pragma once

// A lock with a condition: one thread at a time inside, and the others may wait there
// until woken.
struct Gate;

// A new gate; the run ends, saying why, when the system cannot make one.
Gate* make_gate();
void remove_gate(Gate* gate);
void enter_gate(Gate& gate);
void leave_gate(Gate& gate);
// Inside the gate: leaves it until woken, or until `milliseconds` have passed (a stop
// signal is only noted, and must be seen all the same), and is inside again on return.
void wait_in_gate(Gate& gate, int milliseconds);
// Wakes every thread waiting in the gate.
void wake_gate(Gate& gate);

struct WorkerThread;

// Starts `run(context)` on a thread of its own, which never gets a stop signal: those go
// to the main thread, whose reads and writes they cut short. The run ends, saying why,
// when the system cannot start one.
WorkerThread* start_worker(void (*run)(void* context), void* context);
// Waits for the thread's end.
void join_worker(WorkerThread* worker);

// Worker threads that share one gate, and are told under it when to end.
struct WorkerCrew {
    Gate* gate;
    WorkerThread** threads;
    int count;
    bool ending;  // under the gate: each worker ends once it sees it
};

// `count` workers, 1 or more, each running `run(context)`.
void start_crew(WorkerCrew& crew, int count, void (*run)(void* context), void* context);
// Tells the workers to end, waits for them and frees what the crew holds.
void end_crew(WorkerCrew& crew);

// The processors this process may run on, 1 or more.
int processor_count();
