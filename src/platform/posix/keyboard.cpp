// The one-key read from the controlling terminal. The terminal goes raw at the first read
// and stays raw until the process ends, so that keys typed while the program writes are
// kept exactly as typed (in canonical mode an Enter typed ahead would become a line feed,
// which quits). Its settings are put back at exit, on every fatal signal and while the
// program is stopped; keys left unread then are dropped, so they never reach the shell.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/posix/key_decoder.h"

static struct {
    int descriptor = -1;   // /dev/tty once opened
    bool tried = false;    // the first read has tried to open it; never tried again
    bool gone = false;     // hung up or failed: every read gives -1 at once
    struct termios saved;  // the settings found at the first read, put back at the end
    struct termios raw;    // ours, made from `saved`; applied again after each stop
} terminal;

// Set once the terminal has been put back for the last time: a late SIGCONT must not
// make it raw again under the shell.
static volatile sig_atomic_t leaving = 0;

// Signals whose default action ends the process. Restoring the terminal on them also
// covers a kill from outside and a crash. A signal ignored at start stays ignored (as
// under nohup).
static const int fatal_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                    SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                    SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};

// Only the job in the foreground may change the terminal's settings: from the background
// they would be the settings of whatever runs in front (with SIGTTOU blocked, as in the
// handlers, tcsetattr would not even stop us first).
static bool in_foreground() {
    return tcgetpgrp(terminal.descriptor) == getpgrp();
}

// The settings as found, and the keys typed but not read thrown away. Async-signal-safe.
static void put_terminal_back() {
    if (!in_foreground()) return;
    tcsetattr(terminal.descriptor, TCSANOW, &terminal.saved);
    tcflush(terminal.descriptor, TCIFLUSH);
}

// Async-signal-safe.
static void apply_raw_settings() {
    if (leaving || !in_foreground()) return;
    tcsetattr(terminal.descriptor, TCSANOW, &terminal.raw);
}

static void put_terminal_back_at_exit() {
    leaving = 1;
    put_terminal_back();
}

// The signal again with its default action, so the exit status still shows the signal.
// It is blocked here and strikes on return.
static void restore_and_reraise(int signal_number) {
    const int saved_errno = errno;
    put_terminal_back();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    errno = saved_errno;
}

static void catch_signal(int signal_number, void (*handler)(int), int flags) {
    struct sigaction previous;
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);  // one handler at a time
    sigaction(signal_number, &action, nullptr);
}

// A stop from outside (kill -TSTP, the shell's job control; a typed Ctrl+Z is a key):
// the shell gets its terminal back as it left it, then the program stops for real.
// Raw again on the way out, also when the stop did not happen: the stop of an orphaned
// process group is dropped, and no SIGCONT follows.
static void stop_with_terminal_put_back(int) {
    const int saved_errno = errno;
    put_terminal_back();
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    signal(SIGTSTP, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    catch_signal(SIGTSTP, stop_with_terminal_put_back, SA_RESTART);
    apply_raw_settings();
    errno = saved_errno;
}

// Any continue, also after a SIGSTOP, which no handler sees: the shell has put its own
// settings on the terminal meanwhile.
static void raw_again_on_continue(int) {
    const int saved_errno = errno;
    apply_raw_settings();
    errno = saved_errno;
}

static void catch_signals() {
    for (const int signal_number : fatal_signals)
        catch_signal(signal_number, restore_and_reraise, 0);
    // SA_RESTART: these two return, and a write they interrupt must go on, not fail.
    catch_signal(SIGTSTP, stop_with_terminal_put_back, SA_RESTART);
    catch_signal(SIGCONT, raw_again_on_continue, SA_RESTART);
}

// Raw input, output untouched.
static struct termios raw_from(const struct termios& found) {
    struct termios raw = found;
    raw.c_iflag &= ~(BRKINT      // a break sends no SIGINT
                     | ICRNL     // Enter stays 13, not 10
                     | INLCR     // Ctrl+J stays 10
                     | IGNCR     // 13 is not dropped
                     | IXON      // Ctrl+S and Ctrl+Q are keys, not flow control
                     | IXOFF     // no flow control sent to the terminal either
                     | ISTRIP    // keep the eighth bit of UTF-8 bytes
                     | INPCK     // no parity check
                     | PARMRK);  // bytes arrive unmarked
    raw.c_lflag &= ~(ECHO        // keys are not shown
                     | ECHONL    // not even Ctrl+J
                     | ICANON    // byte by byte, no line editing, no Enter needed
                     | ISIG      // Ctrl+C, Ctrl+\ and Ctrl+Z arrive as 3, 28 and 26
                     | IEXTEN);  // Ctrl+V and Ctrl+O arrive as keys
    // c_oflag and c_cflag stay: output still turns each line feed into CR LF.
    raw.c_cc[VMIN] = 1;  // a read returns as soon as one byte is there
    raw.c_cc[VTIME] = 0;
    return raw;
}

// The output goes elsewhere, yet the keys are awaited here: say so, once.
static void tell_if_output_is_redirected() {
    if (isatty(STDOUT_FILENO) || !isatty(STDERR_FILENO)) return;
    report("%s", _("output is redirected; keys are still read from this terminal"
                   " (A runs to the end, Q quits)"));
}

// Opens the terminal and makes it raw, once; false when there is none.
static bool open_terminal() {
    if (terminal.tried) return terminal.descriptor >= 0;
    terminal.tried = true;
    int descriptor;
    do descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    if (tcgetattr(descriptor, &terminal.saved) != 0) {
        close(descriptor);
        return false;
    }
    terminal.descriptor = descriptor;
    terminal.raw = raw_from(terminal.saved);
    std::atexit(put_terminal_back_at_exit);
    catch_signals();
    // TCSANOW, not TCSAFLUSH: keys typed ahead of the first read are kept.
    apply_raw_settings();
    tell_if_output_is_redirected();
    return true;
}

static long long now_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The byte source of the decoder. A hang-up, end of file or read error marks the terminal
// gone, so later reads give -1 at once instead of waiting on a dead terminal.
static int next_terminal_byte(int timeout_ms) {
    if (terminal.gone) return -1;
    const long long deadline = now_ms() + timeout_ms;
    for (;;) {
        int wait_ms = WAIT_FOREVER;
        if (timeout_ms != WAIT_FOREVER) {
            const long long left = deadline - now_ms();
            wait_ms = left > 0 ? static_cast<int>(left) : 0;
        }
        struct pollfd ready = {terminal.descriptor, POLLIN, 0};
        const int count = poll(&ready, 1, wait_ms);
        if (count == 0) return -1;  // nothing in time: not a failure
        if (count < 0) {
            if (errno == EINTR) continue;  // e.g. a window resize
            terminal.gone = true;
            return -1;
        }
        unsigned char byte;
        const ssize_t got = read(terminal.descriptor, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        terminal.gone = true;  // 0: hung up; -1: EIO and the like
        return -1;
    }
}

static KeyDecoder terminal_keys = {next_terminal_byte, -1, -1};

int read_key() {
    if (!open_terminal()) return -1;
    flush_output();  // a pipe or a file gets each text before the key that follows it
    return decode_key(terminal_keys);
}
