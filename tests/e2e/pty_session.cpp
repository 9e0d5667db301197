#include "pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int milliseconds_until(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

Clock::time_point after(int milliseconds) {
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

std::string variable_name(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// Ours, less the names `extra` sets, then `extra`.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        const std::string name = variable_name(*entry);
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            return variable_name(e) == name;
        });
        if (!replaced) environment.push_back(*entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// How long type() waits for the program's first key read to make the terminal raw.
constexpr int RAW_MODE_WAIT_MS = 2000;
// settle() gives up on output that never stops.
constexpr int SETTLE_LIMIT_MS = 10000;

}  // namespace

// forkpty's steps by hand (openpty, fork, login_tty), so that this side keeps the slave
// open: its settings stay readable after the program has ended.
TerminalRun::TerminalRun(const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    std::vector<std::string> arguments = {MASUMEKURI_BINARY};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<std::string> environment = environment_with(env);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<char*> envp = pointers_to(environment);

    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return;
    }
    // Other runs' children must not hold this terminal open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);

    pid_ = fork();
    if (pid_ < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return;
    }
    if (pid_ == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A shell without job control starts background commands with these two ignored;
        // the program gets them as a foreground command would. Other ignored signals are
        // kept, so a test can start it as nohup does.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        // Runs killed by SIGQUIT or SIGABRT leave no core files behind.
        const struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // New session with the slave as controlling terminal and as fds 0, 1 and 2.
        if (login_tty(slave_) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

TerminalRun::~TerminalRun() {
    if (pid_ > 0 && !reap(WNOHANG)) {
        kill(pid_, SIGKILL);
        reap(0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

bool TerminalRun::read_available(int timeout_ms) {
    if (master_ < 0) {
        poll(nullptr, 0, timeout_ms);
        return false;
    }
    struct pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

bool TerminalRun::reap(int options) {
    if (pid_ <= 0) return true;
    if (status_ >= 0) return true;
    int raw_status = 0;
    pid_t result;
    do result = waitpid(pid_, &raw_status, options);
    while (result < 0 && errno == EINTR);
    if (result != pid_) return false;
    status_ = WIFSIGNALED(raw_status) ? 128 + WTERMSIG(raw_status) : WEXITSTATUS(raw_status);
    return true;
}

bool TerminalRun::in_raw_mode() const {
    struct termios now;
    return tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0;
}

void TerminalRun::type(const std::string& bytes) {
    const auto deadline = after(RAW_MODE_WAIT_MS);
    while (!in_raw_mode() && !reap(WNOHANG) && milliseconds_until(deadline) > 0) read_available(5);
    if (master_ < 0) {
        ADD_FAILURE() << "type() after close_terminal()";
        return;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(master_, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            ADD_FAILURE() << "write to the terminal: " << std::strerror(errno);
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

bool TerminalRun::wait_for(const std::string& needle, std::size_t from, int timeout_ms) {
    const auto deadline = after(timeout_ms);
    for (;;) {
        if (output_.find(needle, from) != std::string::npos) return true;
        const int left = milliseconds_until(deadline);
        if (left == 0) return false;
        // Once the program has ended and all it wrote is read, nothing more will come.
        if (!read_available(std::min(left, 50)) && reap(WNOHANG) && !read_available(0)) {
            return output_.find(needle, from) != std::string::npos;
        }
    }
}

void TerminalRun::settle(int quiet_ms) {
    const auto limit = after(SETTLE_LIMIT_MS);
    while (read_available(quiet_ms) && milliseconds_until(limit) > 0) {
    }
}

const std::string& TerminalRun::output() const {
    return output_;
}

int TerminalRun::wait_exit(int timeout_ms) {
    const auto deadline = after(timeout_ms);
    while (!reap(WNOHANG)) {
        const int left = milliseconds_until(deadline);
        if (left == 0) return -1;
        read_available(std::min(left, 20));
    }
    while (read_available(0)) {
    }
    return status_;
}

struct termios TerminalRun::settings() const {
    struct termios now = {};
    // Fails (all zero) once close_terminal() has hung the terminal up.
    tcgetattr(slave_, &now);
    return now;
}

pid_t TerminalRun::pid() const {
    return pid_;
}

void TerminalRun::close_terminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

std::string normalize_newlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string as_sent(const std::string& text) {
    std::string sent;
    for (const char c : text) sent += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return sent;
}
