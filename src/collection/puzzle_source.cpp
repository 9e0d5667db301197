#include "collection/puzzle_source.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include "collection/line_format.h"
#include "model/puzzle_text.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

// What lines make: a puzzle, or a problem that is skipped.
enum FindingKind { FOUND_PUZZLE, FOUND_SHORT_LINE, FOUND_SHORT_ROWS, FOUND_BAD_ROW };

struct Finding {
    FindingKind kind;
    uint64_t line;       // the line it is on: a grid's first row, or its first bad row
    uint64_t start;      // the offset of its first line (a grid's first) from the input's start
    int count;           // the cells of a short line or a bad row, the rows of a short grid
    bool text;           // a bad row: a letter among its cells
    const Board* cells;  // a puzzle's
};

using FindingSink = void (*)(const Finding& finding);

// The lines of a grid taken so far: rows, and bad rows in their place.
struct GridRows {
    Board cells;
    int lines;
    uint64_t first_line;
    uint64_t first_start;  // the first line's offset from the input's start
    uint64_t bad_line;     // the first bad row's, 0 while there is none
    int bad_cells;
    bool bad_text;
    bool rule_in_band;  // a rule after the first or second row: the grid rules every row
};

}  // namespace

// The grid's nine lines are in, or it has ended before them.
static void end_grid(GridRows& grid, FindingSink found) {
    if (grid.lines == 0) return;
    if (grid.bad_line == grid.first_line && grid.lines == 1) {
        // One line of nine cells with a letter among them, alone: a line, not a grid.
        found({FOUND_SHORT_LINE, grid.bad_line, grid.first_start, grid.bad_cells, false, nullptr});
    } else if (grid.bad_line > 0) {
        found({FOUND_BAD_ROW, grid.bad_line, grid.first_start, grid.bad_cells, grid.bad_text,
               nullptr});
    } else if (grid.lines == 9) {
        found({FOUND_PUZZLE, grid.first_line, grid.first_start, 81, false, &grid.cells});
    } else {
        found({FOUND_SHORT_ROWS, grid.first_line, grid.first_start, grid.lines, false, nullptr});
    }
    grid.lines = 0;
    grid.bad_line = 0;
    grid.rule_in_band = false;
}

// Rules stand between the bands, so a rule after the eighth row ends the grid there,
// unless the grid draws one after every row.
static void take_grid_rule(GridRows& grid, FindingSink found) {
    if (grid.lines == 1 || grid.lines == 2) grid.rule_in_band = true;
    if (grid.lines == 8 && !grid.rule_in_band) end_grid(grid, found);
}

static void take_grid_line(GridRows& grid, const LineState& line, uint64_t number, uint64_t start,
                           FindingSink found) {
    if (grid.lines == 0) {
        grid.first_line = number;
        grid.first_start = start;
    }
    if (line_kind(line) == LINE_ROW) {
        std::memcpy(&grid.cells.cells[grid.lines * 9], line.cells.cells, 9);
    } else if (grid.bad_line == 0) {
        grid.bad_line = number;
        grid.bad_cells = line.cell_count;
        grid.bad_text = line.text_before || line.text_after;
    }
    if (++grid.lines == 9) end_grid(grid, found);
}

// An ended line, and what it makes with the rows before it. A grid starts at a line of
// nine cells and takes the lines with cells after it, up to nine; rules stand between
// them, and every other line ends it.
static LineKind sort_line(GridRows& grid, const LineState& line, uint64_t number, uint64_t start,
                          FindingSink found) {
    const LineKind kind = line_kind(line);
    if (kind == LINE_RULE) {
        take_grid_rule(grid, found);
        return kind;
    }
    if (kind == LINE_ROW || (kind == LINE_SHORT && (grid.lines > 0 || line.cell_count == 9))) {
        take_grid_line(grid, line, number, start, found);
        return kind;
    }
    end_grid(grid, found);
    if (kind == LINE_SHORT)
        found({FOUND_SHORT_LINE, number, start, line.cell_count, false, nullptr});
    if (kind == LINE_PUZZLE) found({FOUND_PUZZLE, number, start, 81, false, &line.cells});
    return kind;
}

// The reading of one input. Fixed storage, reused for every input.
static struct {
    std::FILE* input;
    const SourceSink* sink;
    FilePosition start;  // where the input began; -1 when it cannot be read again
    // The part of the input whose findings are told: those whose first line starts at an
    // offset from `part_begin` up to `part_end` (not included).
    uint64_t part_begin;
    uint64_t part_end;
    uint64_t consumed;  // bytes taken from the input

    LineState line;
    uint64_t line_number;  // of `line`, from 1
    uint64_t line_start;   // the offset of its first byte from `start`
    GridRows rows;
    bool by_lines;  // a line of 9 or 81 cells was seen: the input is read by lines
    bool any_line;  // a line that is neither blank nor a comment was seen

    CellReader coach;  // the coach's reading of the whole input
    Board coach_cells;
    bool coach_open;  // still taking bytes: not yet 81 cells, no byte 26
    // Bytes that could be cells ("0".."9" and ".") since the last "<" or ">" the coach
    // read, to the input's end, up to one more than 81: the coach's reading invents
    // nothing only when its 81 cells are all of them.
    int cells_since_mark;

    Finding held[HELD_PROBLEMS_MAX];
    int held_count;
    uint64_t unheld_count;  // problems held back beyond the store
    uint64_t unheld_first;
    uint64_t unheld_last;
    uint64_t unheld_start;  // offset of the first of them

    int error;  // errno of a failed read or seek, 0 while all is well
    unsigned char buffer[1 << 16];
    unsigned char relist_buffer[1 << 14];
} reading;

// Only a byte 26 and the bytes from "." to ">" (the cells, "<" and ">", and the "."
// that the reader notes) can change the coach's reading or the cells counted beside it;
// the rest are passed over here without a call, since binary garbage may hold little else.
static bool may_change_coach_reading(unsigned char byte) {
    return byte == END_OF_FILE_MARK || (byte >= '.' && byte <= '>');
}

static bool could_be_cell(unsigned char byte) {
    return byte == '.' || (byte >= '0' && byte <= '9');
}

static void feed_coach_reading(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length && (reading.coach_open || reading.cells_since_mark <= 81);
         i++) {
        const unsigned char byte = bytes[i];
        if (!may_change_coach_reading(byte)) continue;
        if (could_be_cell(byte) && reading.cells_since_mark <= 81) reading.cells_since_mark++;
        if (!reading.coach_open) continue;
        if (byte == '<' || byte == '>') reading.cells_since_mark = 0;
        if (byte == END_OF_FILE_MARK || take_cell_byte(reading.coach, reading.coach_cells, byte)) {
            reading.coach_open = false;
        }
    }
}

// The coach's reading of the whole input is one puzzle's 81 cells, and the input holds no
// other cell after the last "<" or ">" it read (no ".", no digit after the 81st or after
// a byte 26).
static bool coach_reading_invents_nothing() {
    return reading.coach.cells == 81 && reading.cells_since_mark == 81;
}

static bool in_part(uint64_t start) {
    return start >= reading.part_begin && start < reading.part_end;
}

static void report_problem(const Finding& problem) {
    const SourceSink& sink = *reading.sink;
    if (!in_part(problem.start)) return;
    switch (problem.kind) {
        case FOUND_SHORT_LINE:
            sink.short_line(sink.context, problem.line, problem.count);
            break;
        case FOUND_SHORT_ROWS:
            sink.short_rows(sink.context, problem.line, problem.count);
            break;
        case FOUND_BAD_ROW:
            sink.bad_row(sink.context, problem.line, problem.count, problem.text);
            break;
        case FOUND_PUZZLE:
            break;
    }
}

static void hold_problem(const Finding& problem) {
    if (reading.held_count < HELD_PROBLEMS_MAX) {
        reading.held[reading.held_count++] = problem;
        return;
    }
    if (reading.unheld_count++ == 0) {
        reading.unheld_first = problem.line;
        reading.unheld_start = problem.start;
    }
    reading.unheld_last = problem.line;
}

static int failure() {
    return errno != 0 ? errno : EIO;
}

// Reads the input again from the first short line not held up to the line before
// `stop_line`, and reports its short lines; then goes back to where the reading was.
// Before the first line of 9 or 81 cells there is no grid and no puzzle, so every line
// stands alone. False when the input cannot be read again.
static bool relist_unheld_problems(uint64_t stop_line) {
    if (reading.start < 0) return false;
    const FilePosition resume = stream_position(reading.input);
    const FilePosition first = reading.start + static_cast<FilePosition>(reading.unheld_start);
    if (resume < 0 || !seek_stream(reading.input, first)) return false;

    LineState line;
    uint64_t number = reading.unheld_first;
    uint64_t line_start = reading.unheld_start;
    uint64_t offset = reading.unheld_start;
    while (number < stop_line) {
        const std::size_t count =
            std::fread(reading.relist_buffer, 1, sizeof reading.relist_buffer, reading.input);
        if (count == 0) break;  // the input got shorter meanwhile: nothing more to list
        std::size_t position = 0;
        while (position < count && number < stop_line) {
            bool ended = false;
            const std::size_t taken =
                take_line_bytes(line, reading.relist_buffer + position, count - position, ended);
            position += taken;
            offset += taken;
            if (!ended) continue;
            if (line_kind(line) == LINE_SHORT) {
                report_problem(
                    {FOUND_SHORT_LINE, number, line_start, line.cell_count, false, nullptr});
            }
            line_start = offset;
            number++;
            line = LineState{};
        }
    }
    std::clearerr(reading.input);
    if (!seek_stream(reading.input, resume)) reading.error = failure();
    return true;
}

// The short lines held back are faults after all: at the first line of 9 or 81 cells,
// `line`, or at the end of an input that the coach's reading does not make a puzzle of.
static void release_held_problems(uint64_t line) {
    const SourceSink& sink = *reading.sink;
    for (int i = 0; i < reading.held_count; i++) report_problem(reading.held[i]);
    if (reading.unheld_count > 0 && !relist_unheld_problems(line) &&
        in_part(reading.unheld_start)) {
        sink.unlisted_problems(sink.context, reading.unheld_count, reading.unheld_first,
                               reading.unheld_last);
    }
}

static void take_finding(const Finding& finding) {
    if (!reading.by_lines) {
        hold_problem(finding);  // a short line: no puzzle comes before the first such line
        return;
    }
    if (finding.kind == FOUND_PUZZLE) {
        if (in_part(finding.start))
            reading.sink->puzzle(reading.sink->context, finding.line, *finding.cells);
    } else {
        report_problem(finding);
    }
}

static void finish_line() {
    if (!reading.by_lines && shows_line_layout(reading.line)) {
        reading.by_lines = true;
        release_held_problems(reading.line_number);
    }
    const LineKind kind = sort_line(reading.rows, reading.line, reading.line_number,
                                    reading.line_start, take_finding);
    if (kind != LINE_SKIPPED) reading.any_line = true;
    reading.line = LineState{};
    reading.line_number++;
    reading.line_start = reading.consumed;
}

// A byte order mark (UTF-8, or UTF-16 either way round) at the input's start is no
// letter of its first line; it is looked for in the first read only.
static std::size_t byte_order_mark_length(const unsigned char* bytes, std::size_t length) {
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return 3;
    if (length >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        return 2;
    }
    return 0;
}

static void take_bytes(const unsigned char* bytes, std::size_t length) {
    if (!reading.by_lines) feed_coach_reading(bytes, length);
    std::size_t position = reading.consumed == 0 ? byte_order_mark_length(bytes, length) : 0;
    reading.consumed += position;
    while (position < length && reading.error == 0) {
        bool ended = false;
        const std::size_t taken =
            take_line_bytes(reading.line, bytes + position, length - position, ended);
        position += taken;
        reading.consumed += taken;
        if (ended) finish_line();
    }
}

// The input has ended: its last line and grid; then, when no line had 9 or 81 cells,
// the coach's reading where it invents nothing, or else the short lines.
static void finish_input() {
    if (reading.consumed > reading.line_start) finish_line();
    end_grid(reading.rows, take_finding);
    if (reading.by_lines || !reading.any_line) return;
    const SourceSink& sink = *reading.sink;
    if (coach_reading_invents_nothing()) {
        if (!in_part(0)) return;
        sink.coach_reading(sink.context);
        sink.puzzle(sink.context, 1, reading.coach_cells);
    } else {
        release_held_problems(reading.line_number);
    }
}

// Fills the buffer with what is at hand; 0 at the end of the input or after a failure.
static std::size_t read_some() {
    return read_some_bytes(reading.input, reading.buffer, sizeof reading.buffer, reading.error);
}

// Past the part's end, at a line's start and with no grid open: every finding to come
// starts after the part.
static bool part_read() {
    return reading.by_lines && reading.rows.lines == 0 && reading.line_start >= reading.part_end;
}

int read_puzzle_source_part(std::FILE* input, const SourceSink& sink, uint64_t begin,
                            uint64_t end) {
    assert(begin <= end);
    reading.input = input;
    reading.sink = &sink;
    reading.part_begin = begin;
    reading.part_end = end;
    reading.start = stream_position(input);
    reading.consumed = 0;
    reading.line = LineState{};
    reading.line_number = 1;
    reading.line_start = 0;
    reading.rows = GridRows{};
    reading.by_lines = false;
    reading.any_line = false;
    reading.coach = CellReader{};
    reading.coach_open = true;
    reading.cells_since_mark = 0;
    reading.held_count = 0;
    reading.unheld_count = 0;
    reading.error = 0;

    for (;;) {
        const std::size_t count = read_some();
        if (reading.error != 0) return reading.error;
        if (count == 0) break;
        take_bytes(reading.buffer, count);
        sink.bytes_read(sink.context, reading.consumed);
        if (reading.error != 0) return reading.error;
        if (part_read()) return 0;
    }
    finish_input();
    return 0;
}

int read_puzzle_source(std::FILE* input, const SourceSink& sink) {
    return read_puzzle_source_part(input, sink, 0, UINT64_MAX);
}
