#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"
#include "platform/system.h"

// The puzzle file; it stays open until the process ends, and nothing reads it after
// the last cell.
static struct {
    int descriptor = -1;       // -1: no file was opened, so reads end at once
    const char* name = "";     // for messages
    bool ended = false;        // end of input met; every later read gives it again
    bool read_failed = false;  // the end came from a failed read, already reported
    unsigned char buffer[4096];
    ssize_t length = 0;    // bytes in buffer
    ssize_t position = 0;  // next byte to hand out
} puzzle_stream;

static void use_puzzle_descriptor(int descriptor, const char* name) {
    puzzle_stream.descriptor = descriptor;
    puzzle_stream.name = name;
    puzzle_stream.ended = false;
    puzzle_stream.read_failed = false;
    puzzle_stream.length = puzzle_stream.position = 0;
}

// The stream is only a holder of the descriptor: it is read below, never through stdio.
void open_puzzle_stream(const char* path) {
    std::FILE* file = open_file_for_reading(path, false);
    use_puzzle_descriptor(file != nullptr ? fileno(file) : -1, path);
}

void open_puzzle_standard_input() {
    use_puzzle_descriptor(STDIN_FILENO, _("standard input"));
}

// Refills the buffer; false at end of file, on a read error, or without a file.
static bool fill_puzzle_buffer() {
    if (puzzle_stream.descriptor < 0) return false;
    ssize_t count;
    do count = read(puzzle_stream.descriptor, puzzle_stream.buffer, sizeof puzzle_stream.buffer);
    while (count < 0 && errno == EINTR);
    if (count < 0) {
        // A directory, for one, opens but cannot be read.
        report(_("cannot read %s: %s"), puzzle_stream.name, std::strerror(errno));
        puzzle_stream.read_failed = true;
    }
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

const char* puzzle_stream_name() {
    return puzzle_stream.name;
}

int puzzle_stream_failed() {
    return puzzle_stream.descriptor < 0 || puzzle_stream.read_failed ? 1 : 0;
}
