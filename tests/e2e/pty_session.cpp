#include "pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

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

// The job a session leader started, for its signal handlers.
volatile sig_atomic_t job = 0;

// As a shell does when its terminal hangs up: the job gets SIGHUP, and SIGCONT in case
// it is stopped.
void hang_up_job(int) {
    kill(-job, SIGHUP);
    kill(-job, SIGCONT);
}

// fg: the terminal goes back to the job, then the job goes on.
void continue_job_in_foreground(int) {
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
}

void handle(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigaction(signal_number, &action, nullptr);
}

// What a shell with job control does for one command: the command gets a process group
// of its own and the terminal's foreground (both set on either side of the fork, so
// neither side waits for the other); when it stops, the shell takes the terminal back;
// SIGUSR1 stands for fg. The shell ends with the command's status.
// Runs in the session leader, after login_tty.
[[noreturn]] void lead_session_of_job(char* const argv[], char* const envp[], int report_fd) {
    // Handing the foreground over from a group that is no longer in front would stop it.
    sigset_t terminal_output;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    sigprocmask(SIG_BLOCK, &terminal_output, nullptr);
    const pid_t child = fork();
    if (child < 0) _exit(126);
    if (child == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        sigprocmask(SIG_UNBLOCK, &terminal_output, nullptr);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    setpgid(child, child);
    tcsetpgrp(STDIN_FILENO, child);
    if (write(report_fd, &child, sizeof child) != sizeof child) _exit(126);
    close(report_fd);
    job = child;
    // After the fork: a SIGHUP ignored at start stays ignored in the job, as under nohup.
    handle(SIGHUP, hang_up_job);
    handle(SIGUSR1, continue_job_in_foreground);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            _exit(126);
        }
        if (WIFSTOPPED(status)) {
            tcsetpgrp(STDIN_FILENO, getpgrp());
            continue;
        }
        _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
    }
}

// From /proc/PID/stat: the state letter ('T' when stopped) and the foreground process
// group of the terminal; 0 and -1 when the process is gone.
struct ProcessState {
    char state = 0;
    pid_t terminal_foreground = -1;
};

ProcessState process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    ProcessState found;
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) return found;
    // After the name: state ppid pgrp session tty_nr tpgid ...
    std::istringstream fields(line.substr(name_end + 1));
    long ignored = 0;
    fields >> found.state >> ignored >> ignored >> ignored >> ignored >> found.terminal_foreground;
    return found;
}

// Appends what one read gives; false at end of input.
bool append_from(int descriptor, std::string& text) {
    char buffer[4096];
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// settle() gives up on output that never stops.
constexpr int SETTLE_LIMIT_MS = 10000;

}  // namespace

// forkpty's steps by hand (openpty, fork, login_tty), so that this side keeps the slave
// open: its settings stay readable after the program has ended.
TerminalRun::TerminalRun(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const TerminalSetup& setup) {
    std::vector<std::string> arguments = {setup.program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<std::string> environment = environment_with(env);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<char*> envp = pointers_to(environment);
    time_limit_ = after(setup.time_limit_ms);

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
    int output_pipe[2] = {-1, -1};
    int job_report[2] = {-1, -1};  // the job's pid, from its session leader
    if ((setup.output_to_pipe && pipe2(output_pipe, O_CLOEXEC) != 0) ||
        (setup.as_job && pipe2(job_report, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }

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
        // A session leader that does not exec must not keep the master open: closing it
        // is how a test hangs the terminal up.
        close(master_);
        // New session with the slave as controlling terminal and as fds 0, 1 and 2.
        if (login_tty(slave_) != 0) _exit(126);
        if (setup.output_to_pipe) dup2(output_pipe[1], STDOUT_FILENO);
        if (setup.output_to_pipe && setup.errors_to_pipe) dup2(output_pipe[1], STDERR_FILENO);
        if (setup.as_job) lead_session_of_job(argv.data(), envp.data(), job_report[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    program_pid_ = pid_;
    as_job_ = setup.as_job;
    reads_lines_ = setup.reads_lines;
    if (setup.output_to_pipe) {
        close(output_pipe[1]);
        pipe_ = output_pipe[0];
    }
    if (setup.as_job) {
        close(job_report[1]);
        if (read(job_report[0], &program_pid_, sizeof program_pid_) != sizeof program_pid_) {
            ADD_FAILURE() << "the session leader did not start the program";
            program_pid_ = -1;
        }
        close(job_report[0]);
    }
}

// Every wait reads the terminal, and so comes here in time.
void TerminalRun::kill_at_time_limit() {
    if (killed_at_time_limit_ || pid_ <= 0 || milliseconds_until(time_limit_) > 0 ||
        reap(WNOHANG)) {
        return;
    }
    if (program_pid_ > 0 && program_pid_ != pid_) kill(program_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    killed_at_time_limit_ = true;
    ADD_FAILURE() << "the program was still running at its time limit, and was killed";
}

TerminalRun::~TerminalRun() {
    if (pid_ > 0 && !reap(WNOHANG)) {
        // The job first: a shell would not end with it, nor pass on the hang-up.
        if (program_pid_ > 0 && program_pid_ != pid_) kill(program_pid_, SIGKILL);
        kill(pid_, SIGKILL);
        reap(0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (pipe_ >= 0) close(pipe_);
}

bool TerminalRun::read_available(int timeout_ms) {
    kill_at_time_limit();
    // poll() passes over a closed side (-1).
    struct pollfd ready[2] = {{master_, POLLIN, 0}, {pipe_, POLLIN, 0}};
    if (poll(ready, 2, timeout_ms) <= 0) return false;
    bool got = ready[0].revents != 0 && append_from(master_, output_);
    if (ready[1].revents != 0) {
        if (append_from(pipe_, piped_)) {
            got = true;
        } else {
            close(pipe_);
            pipe_ = -1;
        }
    }
    return got;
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

bool TerminalRun::wait_raw_mode(int timeout_ms) {
    const auto deadline = after(timeout_ms);
    while (!in_raw_mode()) {
        if (reap(WNOHANG) || milliseconds_until(deadline) == 0) return false;
        read_available(5);
    }
    return true;
}

void TerminalRun::type(const std::string& bytes) {
    if (!reads_lines_) wait_raw_mode();
    write_keys(bytes);
}

void TerminalRun::type_line(const std::string& line) {
    write_keys(line + "\r");
}

void TerminalRun::write_keys(const std::string& bytes) {
    if (master_ < 0) {
        ADD_FAILURE() << "typing after close_terminal()";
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
    return wait_in(output_, needle, from, timeout_ms);
}

bool TerminalRun::wait_for_piped(const std::string& needle, int timeout_ms) {
    return wait_in(piped_, needle, 0, timeout_ms);
}

bool TerminalRun::wait_in(const std::string& text, const std::string& needle, std::size_t from,
                          int timeout_ms) {
    const auto deadline = after(timeout_ms);
    for (;;) {
        if (text.find(needle, from) != std::string::npos) return true;
        const int left = milliseconds_until(deadline);
        if (left == 0) return false;
        // Once the program has ended and all it wrote is read, nothing more will come.
        if (!read_available(std::min(left, 50)) && reap(WNOHANG) && !read_available(0)) {
            return text.find(needle, from) != std::string::npos;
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

const std::string& TerminalRun::piped() const {
    return piped_;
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

void TerminalRun::set_settings(const struct termios& settings) {
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) {
        ADD_FAILURE() << "tcsetattr: " << std::strerror(errno);
    }
}

int TerminalRun::unread_input() const {
    int count = -1;
    if (ioctl(slave_, FIONREAD, &count) != 0) ADD_FAILURE() << "FIONREAD: " << std::strerror(errno);
    return count;
}

pid_t TerminalRun::pid() const {
    return program_pid_;
}

void TerminalRun::watch_program(pid_t pid) {
    program_pid_ = pid;
}

bool TerminalRun::wait_stopped(int timeout_ms) {
    const auto deadline = after(timeout_ms);
    for (;;) {
        // A job's shell has also taken the terminal back; a session leader always has it.
        const ProcessState now = process_state(program_pid_);
        if (now.state == 'T' && now.terminal_foreground == pid_) return true;
        if (reap(WNOHANG) || milliseconds_until(deadline) == 0) return false;
        read_available(10);
    }
}

void TerminalRun::continue_in_foreground() {
    if (as_job_) {
        kill(pid_, SIGUSR1);
    } else {
        kill(program_pid_, SIGCONT);
    }
}

void TerminalRun::continue_in_background() {
    if (!as_job_) ADD_FAILURE() << "only a job can go on in the background";
    // What bg does; sent from here, so that the job is no longer stopped on return.
    kill(-program_pid_, SIGCONT);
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
