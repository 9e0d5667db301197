#include "rate/puzzle_source.h"

#include <sys/types.h>

#include <cerrno>

#include "rate/line_format.h"

// The coach's puzzle file ends at a byte 26 (Ctrl+Z), as a text file does on its console.
enum { GRID_END_MARK = 26 };

struct HeldShortLine {
    uint64_t line;
    int cells;
};

// The reading of one input. Fixed storage, reused for every input.
static struct {
    std::FILE* input;
    const SourceSink* sink;
    off_t start;        // where the input began; -1 when it cannot be read again
    uint64_t consumed;  // bytes taken from the input

    LineState line;
    uint64_t line_number;  // of `line`, from 1
    uint64_t line_start;   // the offset of its first byte from `start`
    bool one_line_format;  // a line with 81 cells was seen
    bool any_puzzle_line;  // a line that is neither blank nor a comment was seen

    CellReader grid;  // the coach's reading of the whole input
    Board grid_cells;
    bool grid_open;  // still taking bytes: not yet 81 cells, no byte 26

    HeldShortLine held[HELD_SHORT_LINES_MAX];
    int held_count;
    uint64_t unheld_count;  // short lines held back beyond the store
    uint64_t unheld_first;
    uint64_t unheld_last;
    uint64_t unheld_start;  // offset of the first of them

    int error;  // errno of a failed read or seek, 0 while all is well
    unsigned char buffer[1 << 16];
    unsigned char relist_buffer[1 << 14];
} reading;

// Only a byte 26 and the bytes from "." to ">" (the cells, "<" and ">", and the "."
// that the reader notes) can change the coach's reading; the rest are passed over here
// without a call, since binary garbage may hold little else.
static bool may_change_grid(unsigned char byte) {
    return byte == GRID_END_MARK || (byte >= '.' && byte <= '>');
}

static void feed_grid(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length && reading.grid_open; i++) {
        if (!may_change_grid(bytes[i])) continue;
        if (bytes[i] == GRID_END_MARK ||
            take_cell_byte(reading.grid, reading.grid_cells, bytes[i])) {
            reading.grid_open = false;
        }
    }
}

static void hold_short_line() {
    const uint64_t number = reading.line_number;
    if (reading.held_count < HELD_SHORT_LINES_MAX) {
        reading.held[reading.held_count++] = {number, reading.line.cell_count};
        return;
    }
    if (reading.unheld_count++ == 0) {
        reading.unheld_first = number;
        reading.unheld_start = reading.line_start;
    }
    reading.unheld_last = number;
}

static int failure() {
    return errno != 0 ? errno : EIO;
}

// Reads the input again from the first short line not held, up to the current line,
// and reports its short lines; then goes back to where the reading was. False when the
// input cannot be read again.
static bool relist_unheld_lines() {
    if (reading.start < 0) return false;
    const off_t resume = ftello(reading.input);
    const off_t first = reading.start + static_cast<off_t>(reading.unheld_start);
    if (resume < 0 || fseeko(reading.input, first, SEEK_SET) != 0) return false;

    LineState line;
    uint64_t number = reading.unheld_first;
    while (number < reading.line_number) {
        const std::size_t count =
            std::fread(reading.relist_buffer, 1, sizeof reading.relist_buffer, reading.input);
        if (count == 0) break;  // the input got shorter meanwhile: nothing more to list
        std::size_t position = 0;
        while (position < count && number < reading.line_number) {
            bool ended = false;
            position +=
                take_line_bytes(line, reading.relist_buffer + position, count - position, ended);
            if (!ended) continue;
            if (line_kind(line) == LINE_SHORT) {
                reading.sink->short_line(reading.sink->context, number, line.cell_count);
            }
            number++;
            line = LineState{};
        }
    }
    std::clearerr(reading.input);
    if (fseeko(reading.input, resume, SEEK_SET) != 0) reading.error = failure();
    return true;
}

// At the first line of 81 cells: the short lines before it were faults after all.
static void release_held_lines() {
    const SourceSink& sink = *reading.sink;
    for (int i = 0; i < reading.held_count; i++) {
        sink.short_line(sink.context, reading.held[i].line, reading.held[i].cells);
    }
    if (reading.unheld_count > 0 && !relist_unheld_lines()) {
        sink.unlisted_short_lines(sink.context, reading.unheld_count, reading.unheld_first,
                                  reading.unheld_last);
    }
}

static void finish_line() {
    const SourceSink& sink = *reading.sink;
    switch (line_kind(reading.line)) {
        case LINE_SKIPPED:
            break;
        case LINE_SHORT:
            reading.any_puzzle_line = true;
            if (reading.one_line_format) {
                sink.short_line(sink.context, reading.line_number, reading.line.cell_count);
            } else {
                hold_short_line();
            }
            break;
        case LINE_PUZZLE:
            reading.any_puzzle_line = true;
            if (!reading.one_line_format) {
                reading.one_line_format = true;
                release_held_lines();
            }
            sink.puzzle(sink.context, reading.line_number, reading.line.cells);
            break;
    }
    reading.line = LineState{};
    reading.line_number++;
    reading.line_start = reading.consumed;
}

static void take_bytes(const unsigned char* bytes, std::size_t length) {
    if (!reading.one_line_format && reading.grid_open) feed_grid(bytes, length);
    std::size_t position = 0;
    while (position < length && reading.error == 0) {
        bool ended = false;
        const std::size_t taken =
            take_line_bytes(reading.line, bytes + position, length - position, ended);
        position += taken;
        reading.consumed += taken;
        if (ended) finish_line();
    }
}

// The input has ended: its last line, then the grid when no line held 81 cells.
static void finish_input() {
    if (reading.consumed > reading.line_start) finish_line();
    if (reading.one_line_format || !reading.any_puzzle_line) return;
    const SourceSink& sink = *reading.sink;
    if (reading.grid.cells == 81) {
        sink.puzzle(sink.context, 1, reading.grid_cells);
    } else {
        sink.short_grid(sink.context, reading.grid);
    }
}

int read_puzzle_source(std::FILE* input, const SourceSink& sink) {
    reading.input = input;
    reading.sink = &sink;
    reading.start = ftello(input);
    reading.consumed = 0;
    reading.line = LineState{};
    reading.line_number = 1;
    reading.line_start = 0;
    reading.one_line_format = false;
    reading.any_puzzle_line = false;
    reading.grid = CellReader{};
    reading.grid_open = true;
    reading.held_count = 0;
    reading.unheld_count = 0;
    reading.error = 0;

    for (;;) {
        errno = 0;
        const std::size_t count = std::fread(reading.buffer, 1, sizeof reading.buffer, input);
        if (std::ferror(input)) return failure();
        if (count == 0) break;
        take_bytes(reading.buffer, count);
        sink.bytes_read(sink.context, reading.consumed);
        if (reading.error != 0) return reading.error;
    }
    finish_input();
    return 0;
}
