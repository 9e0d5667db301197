#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

// Buffer for standard output when it is a file or a pipe; static, so nothing is
// allocated for it.
static char output_buffer[8192];

void start_output() {
    if (isatty(STDOUT_FILENO)) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    } else {
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    }
}

void write_output(const char* bytes, std::size_t length) { std::fwrite(bytes, 1, length, stdout); }

void write_error_line(const char* text) {
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

void exit_process(int status) {
    // exit() flushes standard output and runs the handlers that restore the terminal.
    std::exit(status);
}
