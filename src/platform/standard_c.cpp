#include "platform/standard_c.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/system.h"

// The last text on standard output did not end with a line feed.
static bool output_line_open = false;

void note_output_line(const char* bytes, std::size_t length) {
    if (length > 0) output_line_open = bytes[length - 1] != '\n';
}

bool output_line_is_open() {
    return output_line_open;
}

void note_output_line_ended() {
    output_line_open = false;
}

void end_open_output_line() {
    if (!errors_share_output_terminal()) return;
    if (output_line_open) write_errors("\n", 1);
    output_line_open = false;  // the message that follows ends the terminal's line
}

// Ends the run on output that could not be written. exit() still tries to write what
// is left, in vain, and puts the terminal back.
void fail_output(const char* reason) {
    report(_("cannot write the output: %s"), reason);
    std::exit(EXIT_RUN_FAILED);
}

// The reason of a call that failed just now: its own errno, never one left over from an
// earlier call (errno is cleared before each).
static const char* failure_reason() {
    return std::strerror(errno != 0 ? errno : EIO);
}

// A write cut short by a stop signal: the reader of the output is not reading, so nothing
// more is tried.
static bool output_cut_short = false;

static void fail_write() {
    const int error = errno;
    if (error == EINTR && stop_signal_noted() != 0) output_cut_short = true;
    end_run_if_stopped(error);
    fail_output(failure_reason());
}

void write_standard_output(const char* bytes, std::size_t length) {
    if (output_cut_short) return;
    errno = 0;
    if (std::fwrite(bytes, 1, length, stdout) != length) fail_write();
}

void flush_output() {
    if (output_cut_short) return;
    errno = 0;
    if (std::fflush(stdout) != 0) fail_write();
    // Every write is checked, so this only catches a write made behind our back, or one
    // that stdio made itself: glibc's fwrite to a line-buffered terminal reports the whole
    // line written even when the write of the line at its end failed. With a stop signal
    // noted, that write was cut short by it.
    if (std::ferror(stdout)) {
        if (stop_signal_noted() != 0) {
            output_cut_short = true;
            end_run_if_stopped(EINTR);
        }
        fail_output(_("an earlier write failed"));
    }
}

void exit_process(int status) {
    flush_output();
    // exit() runs the atexit handlers (on a terminal, the one that puts its settings back).
    std::exit(status);
}

// The last stop signal noted; the handler only notes it, as a handler safely can.
static volatile std::sig_atomic_t noted_signal = 0;

void note_signal(int signal) {
    noted_signal = signal;
}

int stop_signal_noted() {
    return noted_signal;
}

static void (*end_stopped_run)(int signal) = nullptr;

void set_stop_action(void (*end_run)(int signal)) {
    end_stopped_run = end_run;
}

void end_run_if_stopped(int error) {
    if (error != EINTR || noted_signal == 0 || end_stopped_run == nullptr) return;
    end_stopped_run(noted_signal);
    end_by_signal(noted_signal);  // in case it returned after all
}
