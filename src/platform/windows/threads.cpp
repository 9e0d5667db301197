#include "platform/threads.h"

#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "platform/platform.h"

// A slim reader/writer lock taken only one way, and a condition variable (Vista on):
// neither needs anything made or freed by the system.
struct Gate {
    SRWLOCK lock;
    CONDITION_VARIABLE woken;
};

struct WorkerThread {
    HANDLE thread;
    void (*run)(void* context);
    void* context;
};

Gate* make_gate() {
    Gate* gate = new Gate;
    InitializeSRWLock(&gate->lock);
    InitializeConditionVariable(&gate->woken);
    return gate;
}

void remove_gate(Gate* gate) {
    delete gate;
}

void enter_gate(Gate& gate) {
    AcquireSRWLockExclusive(&gate.lock);
}

void leave_gate(Gate& gate) {
    ReleaseSRWLockExclusive(&gate.lock);
}

void wait_in_gate(Gate& gate, int milliseconds) {
    SleepConditionVariableSRW(&gate.woken, &gate.lock, static_cast<DWORD>(milliseconds), 0);
}

void wake_gate(Gate& gate) {
    WakeAllConditionVariable(&gate.woken);
}

// The C library's own start, so that its per-thread state is made and freed with the thread.
static unsigned __stdcall run_worker(void* worker) {
    WorkerThread& thread = *static_cast<WorkerThread*>(worker);
    thread.run(thread.context);
    return 0;
}

// Windows gives Ctrl+C to a thread of its own, so the workers need no mask.
WorkerThread* start_worker(void (*run)(void* context), void* context) {
    WorkerThread* worker = new WorkerThread{nullptr, run, context};
    const uintptr_t thread = _beginthreadex(nullptr, 0, run_worker, worker, 0, nullptr);
    if (thread == 0) {
        // TRANSLATORS: the first %s says what could not be made: a thread or a lock.
        report(_("cannot make %s: %s"), _("a thread"), std::strerror(errno));
        exit_process(EXIT_RUN_FAILED);
    }
    worker->thread = reinterpret_cast<HANDLE>(thread);
    return worker;
}

void join_worker(WorkerThread* worker) {
    WaitForSingleObject(worker->thread, INFINITE);
    CloseHandle(worker->thread);
    delete worker;
}

int processor_count() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
        process_mask != 0) {
        int count = 0;
        for (; process_mask != 0; process_mask &= process_mask - 1) count++;
        return count;
    }
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 0 ? static_cast<int>(system.dwNumberOfProcessors) : 1;
}
