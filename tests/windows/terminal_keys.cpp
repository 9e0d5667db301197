// Types keys at the Linux program through a pseudo-terminal, to compare its output with
// the Windows program's for the same keys (console_keys.cpp): the program's standard
// output goes to a file, and each key goes to the terminal as the bytes a terminal sends.
//
//   terminal_keys KEYS-FILE OUTPUT-FILE PROGRAM [ARGUMENT]...
//
// KEYS-FILE holds key names (key_names.h) between white space; the program must not end
// before the last one is typed. Prints "status N", N the program's exit status, once it has ended;
// exits 1 with the reason on failure.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "key_names.h"

namespace {

const int WAIT_MS = 20000;  // for the program to wait for a key again, or to end

int master = -1;
int slave = -1;  // kept open here, to see the terminal's settings and unread input
pid_t child = -1;
int status = -1;

[[noreturn]] void fail(const std::string& reason) {
    std::fprintf(stderr, "terminal_keys: %s\n", reason.c_str());
    if (child > 0 && status < 0) kill(child, SIGKILL);
    std::exit(1);
}

std::vector<Key> read_keys(const char* path) {
    std::vector<Key> keys;
    std::string problem;
    if (!read_key_file(path, keys, problem)) fail(problem);
    return keys;
}

void start(const char* output_path, char** argv) {
    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) fail("openpty failed");
    const int output = open(output_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0) fail(std::string("cannot create ") + output_path);
    child = fork();
    if (child < 0) fail("fork failed");
    if (child == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(master);
        close(slave);
        close(output);
        execv(argv[0], argv);
        _exit(127);
    }
    close(output);
}

long long now_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

bool ended() {
    if (status < 0 && waitpid(child, &status, WNOHANG) != child) status = -1;
    return status >= 0;
}

// What the program shows on its terminal is read and dropped, so that it never blocks.
void drain(int timeout_ms) {
    struct pollfd shown = {master, POLLIN, 0};
    char buffer[4096];
    if (poll(&shown, 1, timeout_ms) > 0) {
        if (read(master, buffer, sizeof buffer) < 0) usleep(timeout_ms * 1000);
    }
}

// Until the program waits for a key: its terminal is raw, as from its first key read on,
// and it has read every byte typed so far. False once it has ended.
bool wait_until_waiting() {
    const long long deadline = now_ms() + WAIT_MS;
    while (!ended()) {
        struct termios settings;
        int unread = 1;
        ioctl(slave, FIONREAD, &unread);
        if (tcgetattr(slave, &settings) == 0 && !(settings.c_lflag & ICANON) && unread == 0)
            return true;
        if (now_ms() > deadline) fail("the program neither waits for a key nor ends");
        drain(2);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) fail("usage: terminal_keys KEYS-FILE OUTPUT PROGRAM [ARGUMENT]...");
    const std::vector<Key> keys = read_keys(argv[1]);
    start(argv[2], argv + 3);
    for (std::size_t typed = 0; typed < keys.size(); typed++) {
        const Key& key = keys[typed];
        // A key typed ahead goes at once: the terminal keeps it until it is read.
        if (!key.ahead && !wait_until_waiting())
            fail("the program ended before key " + std::to_string(typed + 1));
        if (write(master, key.bytes.data(), key.bytes.size()) !=
            static_cast<ssize_t>(key.bytes.size()))
            fail("cannot type at the terminal");
    }
    const long long deadline = now_ms() + WAIT_MS;
    while (!ended()) {
        if (now_ms() > deadline) fail("the program still runs after the last key");
        drain(2);
    }
    if (!WIFEXITED(status)) fail("the program died of signal " + std::to_string(WTERMSIG(status)));
    std::printf("status %d\n", WEXITSTATUS(status));
    return 0;
}
