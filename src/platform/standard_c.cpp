#include "platform/standard_c.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

void write_error_line(const char* text) {
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

void report_open_failure(const char* path) {
    char line[512];
    std::snprintf(line, sizeof line, "masumekuri: cannot open %s: %s", path, std::strerror(errno));
    write_error_line(line);
}

void exit_process(int status) {
    // exit() writes out buffered output and runs the atexit handlers (on a terminal,
    // the one that puts its settings back).
    std::exit(status);
}
