#include <cstdio>

#include "platform/platform.h"
#include "platform/standard_c.h"

// The puzzle file, read in text mode (CR LF arrives as LF); it stays open until the
// process ends, and nothing reads it after the last cell.
static std::FILE* puzzle_stream = nullptr;
static bool puzzle_ended = false;  // end of input met; every later read gives it again

void open_puzzle_stream(const char* path) {
    puzzle_stream = std::fopen(path, "rt");
    if (puzzle_stream == nullptr) {
        report_open_failure(path);
    }
}

int read_puzzle_byte() {
    if (puzzle_stream == nullptr || puzzle_ended) return -1;
    // The C library's text mode stops at Ctrl+Z already; the check keeps that true
    // whichever run-time library the program is linked with.
    const int byte = std::getc(puzzle_stream);
    if (byte == EOF || byte == END_OF_FILE_MARK) {
        puzzle_ended = true;
        return -1;
    }
    return byte;
}
