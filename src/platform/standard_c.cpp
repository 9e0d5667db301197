#include "platform/standard_c.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/messages.h"
#include "platform/platform.h"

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
    if (output_line_open) std::fputc('\n', stderr);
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

void write_standard_output(const char* bytes, std::size_t length) {
    errno = 0;
    if (std::fwrite(bytes, 1, length, stdout) != length) fail_output(failure_reason());
}

void flush_output() {
    errno = 0;
    if (std::fflush(stdout) != 0) fail_output(failure_reason());
    // Every write is checked, so this only catches a write made behind our back.
    if (std::ferror(stdout)) fail_output(_("an earlier write failed"));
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
