#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// Reads both pipes to their end, so that neither can fill up and block the child. A
// descriptor of -1 is not read.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = (out_fd >= 0) + (err_fd >= 0);
    while (open_count > 0) {
        if (poll(fds, 2, 20000) <= 0) throw std::runtime_error("the program stopped writing");
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open_count--;
            }
        }
    }
}

// In the child: standard output as the setup asks.
void set_up_output(Output output, int pipe_end) {
    switch (output) {
        case Output::PIPE:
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

// Every pipe is close-on-exec; dup2 clears the flag on the copies the program keeps.
ProgramRun run_without_terminal(const std::vector<std::string>& args, const RunSetup& setup) {
    int in_pipe[2];
    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
        pipe2(err_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // The input fits in the pipe, so it is all there before the program starts.
    if (setup.input.size() > 65536) throw std::runtime_error("input too long for the pipe");
    if (write(in_pipe[1], setup.input.data(), setup.input.size()) !=
        static_cast<ssize_t>(setup.input.size()))
        throw std::runtime_error("write to the input pipe");
    close(in_pipe[1]);
    // Nobody reads the output pipe, not even the child: its writes meet a broken pipe.
    if (setup.output != Output::PIPE) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        setsid();
        dup2(in_pipe[0], STDIN_FILENO);
        set_up_output(setup.output, out_pipe[1]);
        dup2(err_pipe[1], STDERR_FILENO);
        for (const std::string& entry : setup.env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(MASUMEKURI_BINARY));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(MASUMEKURI_BINARY, argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    ProgramRun run;
    drain(out_pipe[0], err_pipe[0], run.output, run.errors);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = status_of(wait_status);
    return run;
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
