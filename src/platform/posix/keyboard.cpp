// The one-key read from the controlling terminal. The terminal goes raw at the first read
// and stays raw until the process ends, so that keys typed while the program writes are
// kept exactly as typed (in canonical mode an Enter typed ahead would become a line feed,
// which quits). Its settings are put back at exit, on every fatal signal and while the
// program is stopped; keys left unread then are dropped, so they never reach the shell.
// Only the job in the foreground touches the terminal: a key read from the background
// stops the program, as any read from there does, and it goes raw again on the settings
// it finds when the shell brings it back.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/posix/key_decoder.h"
#include "platform/standard_c.h"

static struct {
    int descriptor = -1;   // /dev/tty once opened
    bool tried = false;    // the first read has tried to open it; never tried again
    bool gone = false;     // hung up, failed or never ours: every read gives -1 at once
    struct termios saved;  // the settings to put back: as found when we last went raw
    struct termios raw;    // ours, as the terminal holds them, to know them again
} terminal;

// Set once the terminal has been put back for the last time: a late SIGCONT must not
// make it raw again under the shell.
static volatile sig_atomic_t leaving = 0;

// Set by every SIGCONT: tells a stop that really happened from one the system dropped.
static volatile sig_atomic_t continued = 0;

// Signals whose default action does not end the process, and the two no handler can
// catch. Every other signal gets the handler that puts the terminal back: a kill from
// outside, a timer, a crash.
static const int signals_not_fatal[] = {
    SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGCHLD, SIGURG, SIGWINCH,
#ifdef SIGINFO
    SIGINFO,  // BSD: ignored by default
#endif
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    SIGIO,  // ignored by default there, fatal on Linux
#endif
};

// A crash by stack overflow leaves no stack for the handler: it runs on this one. Static,
// as nothing is allocated; larger than any signal frame (SIGSTKSZ is no constant on
// newer systems).
alignas(16) static char signal_stack[64 * 1024];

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

static bool same_settings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Raw, on top of the settings the terminal has now, which are the ones to put back: the
// shell may have put its own on it while we were stopped, or the person changed one
// with stty. Settings still our own are no news. Async-signal-safe.
static void take_settings_and_go_raw() {
    if (leaving || !in_foreground()) return;
    struct termios now;
    if (tcgetattr(terminal.descriptor, &now) != 0 || same_settings(now, terminal.raw)) return;
    terminal.saved = now;
    const struct termios raw = raw_from(now);
    tcsetattr(terminal.descriptor, TCSANOW, &raw);
    // A driver may not keep every flag as asked: remember what it did keep.
    tcgetattr(terminal.descriptor, &terminal.raw);
}

// The same outside a handler: no handler may run while the settings change hands.
static void go_raw_in_foreground() {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    take_settings_and_go_raw();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// When a run ends with the last text's line open on this terminal, the shell's prompt
// would follow it on the same line. The line feed goes to the terminal, not to standard
// output, whose bytes are the narration's alone.
void end_open_line_on_terminal() {
    // tcgetsid answers only for our controlling terminal, the one keys are read from.
    if (!output_line_is_open() || tcgetsid(STDOUT_FILENO) < 0) return;
    // Before the first key the terminal is not open yet: open it for this line alone.
    int descriptor = terminal.descriptor;
    if (descriptor < 0) descriptor = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return;
    const ssize_t written = write(descriptor, "\n", 1);
    (void)written;  // nothing to be done about a terminal that is gone
    if (descriptor != terminal.descriptor) close(descriptor);
    note_output_line_ended();
}

static void put_terminal_back_at_exit() {
    leaving = 1;
    if (!in_foreground()) return;
    end_open_line_on_terminal();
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
    // Fails for the signals the C library keeps for itself; ignored ones stay ignored
    // (as under nohup).
    if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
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
    take_settings_and_go_raw();
    errno = saved_errno;
}

// Any continue, also after a SIGSTOP, which no handler sees: the shell has put its own
// settings on the terminal meanwhile.
static void raw_again_on_continue(int) {
    const int saved_errno = errno;
    continued = 1;
    take_settings_and_go_raw();
    errno = saved_errno;
}

static bool is_fatal(int signal_number) {
    for (const int not_fatal : signals_not_fatal)
        if (signal_number == not_fatal) return false;
    return true;
}

static void catch_signals() {
    stack_t alternate = {};
    alternate.ss_sp = signal_stack;
    alternate.ss_size = sizeof signal_stack;
    const int on_stack = sigaltstack(&alternate, nullptr) == 0 ? SA_ONSTACK : 0;
    for (int signal_number = 1; signal_number < NSIG; signal_number++)
        if (is_fatal(signal_number)) catch_signal(signal_number, restore_and_reraise, on_stack);
    // SA_RESTART: these two return, and a write they interrupt must go on, not fail.
    catch_signal(SIGTSTP, stop_with_terminal_put_back, SA_RESTART);
    catch_signal(SIGCONT, raw_again_on_continue, SA_RESTART);
}

// The output goes elsewhere, yet the keys are awaited here: say so, once.
static void tell_if_output_is_redirected() {
    if (isatty(STDOUT_FILENO) || !isatty(STDERR_FILENO)) return;
    report("%s", _("output is redirected; keys are still read from this terminal"
                   " (A runs to the end, Q quits)"));
}

// Opens the terminal, once; false when there is none. It goes raw at the first wait for
// a key in the foreground.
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
    std::atexit(put_terminal_back_at_exit);
    catch_signals();
    tell_if_output_is_redirected();
    return true;
}

// Stops the whole process group, as a read from the background would, and leaves the
// terminal to the job in front. False when no stop happened: the system drops it for an
// orphaned process group (no shell is left to bring it back), and SIGTTIN may be
// ignored or blocked.
static bool stop_as_background_reader() {
    continued = 0;
    kill(0, SIGTTIN);  // delivered, and the stop done, before kill returns
    return continued != 0;
}

// Waits, stopped, until the terminal's foreground is ours, then makes it raw (TCSANOW,
// not TCSAFLUSH: keys typed ahead are kept). False when it never will be ours: hung up,
// no longer our controlling terminal, or a stop that cannot happen. Such a terminal is
// no terminal, as a read from there would fail, and it is left alone.
static bool wait_for_foreground() {
    for (;;) {
        const pid_t front = tcgetpgrp(terminal.descriptor);
        if (front < 0) return false;
        if (front == getpgrp()) {
            go_raw_in_foreground();
            return true;
        }
        if (!stop_as_background_reader()) return false;
    }
}

static long long now_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The byte source of the decoder. A hang-up, end of file, read error or a terminal that
// cannot become ours marks it gone, so later reads give -1 at once instead of waiting.
static int next_terminal_byte(int timeout_ms) {
    if (terminal.gone) return -1;
    const long long deadline = now_ms() + timeout_ms;
    for (;;) {
        // Again after each interruption: a stop may have sent us to the background.
        if (!wait_for_foreground()) {
            terminal.gone = true;
            return -1;
        }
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
