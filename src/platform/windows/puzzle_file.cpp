#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"
#include "platform/system.h"

// The puzzle file, read in text mode (CR LF arrives as LF); it stays open until the
// process ends, and nothing reads it after the last cell.
static std::FILE* puzzle_stream = nullptr;
static const char* puzzle_name = "";  // for messages
static bool puzzle_ended = false;     // end of input met; every later read gives it again
static bool read_failed = false;      // the end came from a failed read, already reported

void open_puzzle_stream(const char* path) {
    puzzle_name = path;
    puzzle_stream = open_file_for_reading(path, true);
}

// Standard input is in text mode already, as a C program's streams start.
void open_puzzle_standard_input() {
    puzzle_name = _("standard input");
    puzzle_stream = stdin;
}

int read_puzzle_byte() {
    if (puzzle_stream == nullptr || puzzle_ended) return -1;
    // The C library's text mode stops at Ctrl+Z already; the check keeps that true
    // whichever run-time library the program is linked with.
    const int byte = std::getc(puzzle_stream);
    if (byte == EOF || byte == END_OF_FILE_MARK) {
        puzzle_ended = true;
        if (std::ferror(puzzle_stream)) {
            report(_("cannot read %s: %s"), puzzle_name, std::strerror(errno));
            read_failed = true;
        }
        return -1;
    }
    return byte;
}

const char* puzzle_stream_name() {
    return puzzle_name;
}

int puzzle_stream_failed() {
    return puzzle_stream == nullptr || read_failed ? 1 : 0;
}
