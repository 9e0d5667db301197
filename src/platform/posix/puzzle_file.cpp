#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/standard_c.h"

// The puzzle file; it stays open until the process ends, and nothing reads it after
// the last cell.
static struct {
    int descriptor = -1;  // -1: no file was opened, so reads end at once
    bool ended = false;   // end of input met; every later read gives it again
    unsigned char buffer[4096];
    ssize_t length = 0;    // bytes in buffer
    ssize_t position = 0;  // next byte to hand out
} puzzle_stream;

void open_puzzle_stream(const char* path) {
    int descriptor;
    do descriptor = open(path, O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        report_open_failure(path);
        return;
    }
    puzzle_stream.descriptor = descriptor;
    puzzle_stream.ended = false;
    puzzle_stream.length = puzzle_stream.position = 0;
}

// Refills the buffer; false at end of file, on a read error, or without a file.
static bool fill_puzzle_buffer() {
    if (puzzle_stream.descriptor < 0) return false;
    ssize_t count;
    do count = read(puzzle_stream.descriptor, puzzle_stream.buffer, sizeof puzzle_stream.buffer);
    while (count < 0 && errno == EINTR);
    if (count <= 0) return false;
    puzzle_stream.length = count;
    puzzle_stream.position = 0;
    return true;
}

int read_puzzle_byte() {
    if (puzzle_stream.ended) return -1;
    if (puzzle_stream.position == puzzle_stream.length && !fill_puzzle_buffer()) {
        puzzle_stream.ended = true;
        return -1;
    }
    const int byte = puzzle_stream.buffer[puzzle_stream.position++];
    if (byte == END_OF_FILE_MARK) {
        puzzle_stream.ended = true;
        return -1;
    }
    return byte;
}
