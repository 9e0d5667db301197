#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The programs speak the user's language. The tests expect English unless they choose a
// locale themselves, so none of the developer's is passed on to the programs they start.
const bool locale_cleared = [] {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"}) {
        unsetenv(name);
    }
    return true;
}();

int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

using Clock = std::chrono::steady_clock;

// The program as it runs: its time limit, and the signal it is to get.
struct Watch {
    pid_t pid;
    std::string binary;
    Clock::time_point deadline;
    int signal;                    // 0 once sent
    Clock::time_point signal_at;   // when it is due, unless it waits for a stall
    int stalled_pipe;              // the stalled pipe's read end, or -1
    Clock::time_point full_since;  // when the stalled pipe was first seen full
    bool killed;
};

// A pipe of one page holds no other line of puzzle or row: the program waits to write it.
constexpr int STALLED_PIPE_SIZE = 4096;
constexpr int LONGEST_LINE = 128;
constexpr auto WAIT_IN_WRITE = std::chrono::milliseconds(300);

bool stalled_pipe_is_full(int fd) {
    int held = 0;
    return ioctl(fd, FIONREAD, &held) == 0 && held > STALLED_PIPE_SIZE - LONGEST_LINE;
}

// Sends the signal when it is due; kills the program at its time limit, which fails the
// test. How long to wait before the next look.
int watch_program(Watch& watch) {
    const Clock::time_point now = Clock::now();
    if (!watch.killed && now >= watch.deadline) {
        kill(-watch.pid, SIGKILL);  // its whole session, which it leads
        watch.killed = true;
        ADD_FAILURE() << watch.binary << " was still running at its time limit, and was killed";
    }
    if (watch.signal != 0 && watch.stalled_pipe >= 0) {
        if (!stalled_pipe_is_full(watch.stalled_pipe)) {
            watch.full_since = Clock::time_point::max();
        } else if (watch.full_since == Clock::time_point::max()) {
            watch.full_since = now;
        } else if (now - watch.full_since >= WAIT_IN_WRITE) {
            watch.signal_at = now;
        }
    }
    if (watch.signal != 0 && now >= watch.signal_at) {
        kill(watch.pid, watch.signal);
        watch.signal = 0;
    }
    if (watch.signal != 0 || watch.killed) return 10;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline - now);
    return static_cast<int>(std::max<long long>(1, left.count()));
}

// Reads both pipes to their end, so that neither can fill up and block the child.
void drain(int out_fd, int err_fd, std::string& out, std::string& err, Watch& watch) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = (out_fd >= 0) + (err_fd >= 0);
    while (open_count > 0) {
        if (poll(fds, 2, watch_program(watch)) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else {  // end of a pipe, or EIO once a terminal's other side has closed
                close(fds[i].fd);
                fds[i].fd = -1;
                open_count--;
            }
        }
    }
}

// Writes the pieces into the pipe, input_pause_ms apart, from a process of its own so
// that the program and this one never wait for each other.
pid_t start_input_writer(const int input_pipe[2], const RunSetup& setup) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid > 0) return pid;
    close(input_pipe[0]);
    for (std::size_t i = 0; i < setup.input_pieces.size(); i++) {
        if (i > 0) usleep(static_cast<useconds_t>(setup.input_pause_ms) * 1000);
        const std::string& piece = setup.input_pieces[i];
        for (std::size_t done = 0; done < piece.size();) {
            const ssize_t count = write(input_pipe[1], piece.data() + done, piece.size() - done);
            if (count <= 0) _exit(1);
            done += static_cast<std::size_t>(count);
        }
    }
    _exit(0);
}

// In the child: standard output as the setup asks.
void set_up_output(Output output, int pipe_end) {
    switch (output) {
        case Output::PIPE:
        case Output::STALLED_PIPE:
        case Output::BROKEN_PIPE:
        case Output::BROKEN_PIPE_SIGPIPE_IGNORED:
            dup2(pipe_end, STDOUT_FILENO);
            break;
        case Output::FULL_DEVICE:
            dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
            break;
        case Output::CLOSED:
            close(STDOUT_FILENO);
            break;
    }
    signal(SIGPIPE, output == Output::BROKEN_PIPE_SIGPIPE_IGNORED ? SIG_IGN : SIG_DFL);
}

}  // namespace

RunSetup piped_input(const std::string& bytes) {
    RunSetup setup;
    setup.input_piped = true;
    setup.input_pieces = {bytes};
    return setup;
}

ProgramRun run_program(const std::string& binary, const std::vector<std::string>& args,
                       const RunSetup& setup) {
    // The writer first, so that it holds none of the output pipes open.
    int input_pipe[2] = {-1, -1};
    pid_t writer = -1;
    if (setup.input_piped) {
        if (pipe(input_pipe) != 0) throw std::runtime_error("pipe");
        writer = start_input_writer(input_pipe, setup);
    }
    int out_pipe[2];
    int err_pipe[2];  // [0] is read here, [1] is the program's standard error
    if (pipe(out_pipe) != 0) throw std::runtime_error("pipe");
    if (setup.output == Output::STALLED_PIPE &&
        fcntl(out_pipe[0], F_SETPIPE_SZ, STALLED_PIPE_SIZE) != STALLED_PIPE_SIZE) {
        throw std::runtime_error("F_SETPIPE_SZ");
    }
    if (setup.errors_on_terminal) {
        if (openpty(&err_pipe[0], &err_pipe[1], nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty");
        }
    } else if (pipe(err_pipe) != 0) {
        throw std::runtime_error("pipe");
    }
    // Nobody reads the output pipe, not even the child: its writes meet a broken pipe.
    if (setup.output != Output::PIPE && setup.output != Output::STALLED_PIPE) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        setsid();
        const int input_fd =
            setup.input_piped ? input_pipe[0] : open(setup.input_file.c_str(), O_RDONLY);
        dup2(input_fd, STDIN_FILENO);
        set_up_output(setup.output, out_pipe[1]);
        dup2(err_pipe[1], STDERR_FILENO);
        for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], input_pipe[0],
                             input_pipe[1], input_fd}) {
            if (fd > STDERR_FILENO) close(fd);
        }
        for (const std::string& entry : setup.env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (setup.input_piped) {
        close(input_pipe[0]);
        close(input_pipe[1]);
    }
    const Clock::time_point start = Clock::now();
    const bool stalled = setup.output == Output::STALLED_PIPE;
    Watch watch = {pid,
                   binary,
                   start + std::chrono::milliseconds(setup.time_limit_ms),
                   setup.signal,
                   stalled ? Clock::time_point::max()
                           : start + std::chrono::milliseconds(setup.signal_after_ms),
                   stalled ? out_pipe[0] : -1,
                   Clock::time_point::max(),
                   false};
    ProgramRun run;
    drain(stalled ? -1 : out_pipe[0], err_pipe[0], run.output, run.errors, watch);
    int wait_status = 0;
    struct rusage usage = {};
    while (wait4(pid, &wait_status, WNOHANG, &usage) == 0) {
        poll(nullptr, 0, std::min(5, watch_program(watch)));
    }
    if (stalled) {
        std::string ignored;
        drain(out_pipe[0], -1, run.output, ignored, watch);
    }
    run.status = status_of(wait_status);
    run.max_resident_kb = usage.ru_maxrss;
    if (writer > 0) {
        kill(writer, SIGKILL);  // what it has not written yet, nobody will read
        waitpid(writer, nullptr, 0);
    }
    return run;
}

ProgramRun run_without_terminal(const std::vector<std::string>& args, const RunSetup& setup) {
    return run_program(MASUMEKURI_BINARY, args, setup);
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Files made by this test process; removed when it ends. Made on first use, since some
// are written while the test parameters are built.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const std::string& path : paths) unlink(path.c_str());
    }
};

static TempFiles& temp_files() {
    static TempFiles files;
    return files;
}

std::string write_temp_file(const std::string& name, const std::string& bytes) {
    // ctest runs tests side by side, each in a process of its own: the pid keeps their files apart.
    const std::string path =
        ::testing::TempDir() + "masumekuri-" + std::to_string(getpid()) + "-" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
    temp_files().paths.push_back(path);
    return path;
}
