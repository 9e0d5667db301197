#include "platform/threads.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "platform/platform.h"

struct Gate {
    pthread_mutex_t mutex;
    pthread_cond_t woken;
};

struct WorkerThread {
    pthread_t thread;
    void (*run)(void* context);
    void* context;
};

[[noreturn]] static void fail(const char* what, int error) {
    // TRANSLATORS: the first %s says what could not be made: a thread or a lock.
    report(_("cannot make %s: %s"), what, std::strerror(error));
    exit_process(EXIT_RUN_FAILED);
}

Gate* make_gate() {
    Gate* gate = new Gate;
    int error = pthread_mutex_init(&gate->mutex, nullptr);
    if (error == 0) {
        // The waits are timed on the monotonic clock, which a change of the date leaves alone.
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        error = pthread_cond_init(&gate->woken, &attributes);
        pthread_condattr_destroy(&attributes);
    }
    if (error != 0) fail(_("a lock"), error);
    return gate;
}

void remove_gate(Gate* gate) {
    pthread_cond_destroy(&gate->woken);
    pthread_mutex_destroy(&gate->mutex);
    delete gate;
}

void enter_gate(Gate& gate) {
    const int error = pthread_mutex_lock(&gate.mutex);
    assert(error == 0);
    (void)error;
}

void leave_gate(Gate& gate) {
    const int error = pthread_mutex_unlock(&gate.mutex);
    assert(error == 0);
    (void)error;
}

void wait_in_gate(Gate& gate, int milliseconds) {
    assert(milliseconds > 0);
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec++;
        until.tv_nsec -= 1000000000;
    }
    pthread_cond_timedwait(&gate.woken, &gate.mutex, &until);
}

void wake_gate(Gate& gate) {
    pthread_cond_broadcast(&gate.woken);
}

static void* run_worker(void* worker) {
    WorkerThread& thread = *static_cast<WorkerThread*>(worker);
    thread.run(thread.context);
    return nullptr;
}

WorkerThread* start_worker(void (*run)(void* context), void* context) {
    WorkerThread* worker = new WorkerThread{pthread_t{}, run, context};
    // The new thread takes the signal mask of the one that starts it: every signal is
    // blocked there, so that a stop reaches the main thread, in its read or write.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const int error = pthread_create(&worker->thread, nullptr, run_worker, worker);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (error != 0) fail(_("a thread"), error);
    return worker;
}

void join_worker(WorkerThread* worker) {
    pthread_join(worker->thread, nullptr);
    delete worker;
}

int processor_count() {
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return CPU_COUNT(&allowed);
    }
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
