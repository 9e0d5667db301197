#include "collection/puzzle_source.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include "collection/line_format.h"
#include "model/puzzle_text.h"
#include "platform/platform.h"
#include "platform/system.h"

static void take_finding(PuzzleReader& reading, const SourceFinding& finding);

// The grid's nine lines are in, or it has ended before them.
static void end_grid(PuzzleReader& reading) {
    GridRows& grid = reading.rows;
    if (grid.lines == 0) return;
    if (grid.bad_line == grid.first_line && grid.lines == 1) {
        // One line of nine cells with a letter among them, alone: a line, not a grid.
        take_finding(reading, {FOUND_SHORT_LINE, grid.bad_line, grid.first_start, grid.bad_cells,
                               false, nullptr});
    } else if (grid.bad_line > 0) {
        take_finding(reading, {FOUND_BAD_ROW, grid.bad_line, grid.first_start, grid.bad_cells,
                               grid.bad_text, nullptr});
    } else if (grid.lines == 9) {
        take_finding(reading,
                     {FOUND_PUZZLE, grid.first_line, grid.first_start, 81, false, &grid.cells});
    } else {
        take_finding(reading, {FOUND_SHORT_ROWS, grid.first_line, grid.first_start, grid.lines,
                               false, nullptr});
    }
    grid.lines = 0;
    grid.bad_line = 0;
    grid.rule_in_band = false;
}

// Rules stand between the bands, so a rule after the eighth row ends the grid there,
// unless the grid draws one after every row.
static void take_grid_rule(PuzzleReader& reading) {
    GridRows& grid = reading.rows;
    if (grid.lines == 1 || grid.lines == 2) grid.rule_in_band = true;
    if (grid.lines == 8 && !grid.rule_in_band) end_grid(reading);
}

static void take_grid_line(PuzzleReader& reading, const LineState& line, uint64_t number,
                           uint64_t start) {
    GridRows& grid = reading.rows;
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
    if (++grid.lines == 9) end_grid(reading);
}

// An ended line, and what it makes with the rows before it. A grid starts at a line of
// nine cells and takes the lines with cells after it, up to nine; rules stand between
// them, and every other line ends it.
static LineKind sort_line(PuzzleReader& reading, const LineState& line, uint64_t number,
                          uint64_t start) {
    const GridRows& grid = reading.rows;
    const LineKind kind = line_kind(line);
    if (kind == LINE_RULE) {
        take_grid_rule(reading);
        return kind;
    }
    if (kind == LINE_ROW || (kind == LINE_SHORT && (grid.lines > 0 || line.cell_count == 9))) {
        take_grid_line(reading, line, number, start);
        return kind;
    }
    end_grid(reading);
    if (kind == LINE_SHORT)
        take_finding(reading, {FOUND_SHORT_LINE, number, start, line.cell_count, false, nullptr});
    if (kind == LINE_PUZZLE)
        take_finding(reading, {FOUND_PUZZLE, number, start, 81, false, &line.cells});
    return kind;
}

// Only a byte 26 and the bytes from "." to ">" (the cells, "<" and ">", and the "."
// that the reader notes) can change the coach's reading or the cells counted beside it;
// the rest are passed over here without a call, since binary garbage may hold little else.
static bool may_change_coach_reading(unsigned char byte) {
    return byte == END_OF_FILE_MARK || (byte >= '.' && byte <= '>');
}

static bool could_be_cell(unsigned char byte) {
    return byte == '.' || (byte >= '0' && byte <= '9');
}

static void feed_coach_reading(PuzzleReader& reading, const unsigned char* bytes,
                               std::size_t length) {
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
static bool coach_reading_invents_nothing(const PuzzleReader& reading) {
    return reading.coach.cells == 81 && reading.cells_since_mark == 81;
}

// The offset in the input of the text's byte at `text_offset`.
static uint64_t input_offset(const PuzzleReader& reading, uint64_t text_offset) {
    return reading.mark_length + text_offset * input_bytes_per_text_byte(reading.decoder);
}

// What starts at `text_offset` in the text is told by this part.
static bool in_part(const PuzzleReader& reading, uint64_t text_offset) {
    const uint64_t offset = input_offset(reading, text_offset);
    return offset >= reading.part_begin && offset < reading.part_end;
}

static void report_problem(const PuzzleReader& reading, const SourceFinding& problem) {
    const SourceSink& sink = *reading.sink;
    if (!in_part(reading, problem.start)) return;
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

static void hold_problem(PuzzleReader& reading, const SourceFinding& problem) {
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
static bool relist_unheld_problems(PuzzleReader& reading, uint64_t stop_line) {
    if (reading.start < 0) return false;
    const FilePosition resume = stream_position(reading.input);
    const FilePosition first =
        reading.start + static_cast<FilePosition>(input_offset(reading, reading.unheld_start));
    if (resume < 0 || !seek_stream(reading.input, first)) return false;

    LineState line;
    TextDecoder decoder = {reading.decoder.encoding, -1};
    uint64_t number = reading.unheld_first;
    uint64_t line_start = reading.unheld_start;
    uint64_t offset = reading.unheld_start;
    while (number < stop_line) {
        const std::size_t read =
            std::fread(reading.relist_buffer, 1, sizeof reading.relist_buffer, reading.input);
        if (read == 0) break;  // the input got shorter meanwhile: nothing more to list
        const std::size_t count = decode_text(decoder, reading.relist_buffer, read);
        std::size_t position = 0;
        while (position < count && number < stop_line) {
            bool ended = false;
            const std::size_t taken =
                take_line_bytes(line, reading.relist_buffer + position, count - position, ended);
            position += taken;
            offset += taken;
            if (!ended) continue;
            if (line_kind(line) == LINE_SHORT) {
                report_problem(reading, {FOUND_SHORT_LINE, number, line_start, line.cell_count,
                                         false, nullptr});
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
static void release_held_problems(PuzzleReader& reading, uint64_t line) {
    const SourceSink& sink = *reading.sink;
    for (int i = 0; i < reading.held_count; i++) report_problem(reading, reading.held[i]);
    if (reading.unheld_count > 0 && !relist_unheld_problems(reading, line) &&
        in_part(reading, reading.unheld_start)) {
        sink.unlisted_problems(sink.context, reading.unheld_count, reading.unheld_first,
                               reading.unheld_last);
    }
}

static void take_finding(PuzzleReader& reading, const SourceFinding& finding) {
    if (!reading.by_lines) {
        // A short line: no puzzle comes before the first such line.
        hold_problem(reading, finding);
        return;
    }
    if (finding.kind == FOUND_PUZZLE) {
        if (in_part(reading, finding.start))
            reading.sink->puzzle(reading.sink->context, finding.line, *finding.cells);
    } else {
        report_problem(reading, finding);
    }
}

static void finish_line(PuzzleReader& reading) {
    if (!reading.by_lines && shows_line_layout(reading.line)) {
        reading.by_lines = true;
        release_held_problems(reading, reading.line_number);
    }
    const LineKind kind = sort_line(reading, reading.line, reading.line_number, reading.line_start);
    if (kind != LINE_SKIPPED) reading.any_line = true;
    reading.line = LineState{};
    reading.line_number++;
    reading.line_start = reading.consumed;
}

static void take_text(PuzzleReader& reading, const unsigned char* bytes, std::size_t length) {
    if (!reading.by_lines) feed_coach_reading(reading, bytes, length);
    std::size_t position = 0;
    while (position < length && reading.error == 0) {
        bool ended = false;
        const std::size_t taken =
            take_line_bytes(reading.line, bytes + position, length - position, ended);
        position += taken;
        reading.consumed += taken;
        if (ended) finish_line(reading);
    }
}

// The input has ended: its last line and grid; then, when no line had 9 or 81 cells,
// the coach's reading where it invents nothing, or else the short lines.
static void finish_input(PuzzleReader& reading) {
    if (reading.decoder.pending >= 0) {
        const unsigned char half_unit = NON_ASCII_UNIT;  // no character: a letter
        take_text(reading, &half_unit, 1);
    }
    if (reading.consumed > reading.line_start) finish_line(reading);
    end_grid(reading);
    if (reading.by_lines || !reading.any_line) return;
    const SourceSink& sink = *reading.sink;
    if (coach_reading_invents_nothing(reading)) {
        if (!in_part(reading, 0)) return;
        sink.coach_reading(sink.context);
        sink.puzzle(sink.context, 1, reading.coach_cells);
    } else {
        release_held_problems(reading, reading.line_number);
    }
}

// Fills the buffer with what is at hand; 0 at the end of the input or after a failure.
static std::size_t read_some(PuzzleReader& reading) {
    return read_some_bytes(reading.input, reading.buffer, sizeof reading.buffer, reading.error);
}

// Past the part's end, at a line's start and with no grid open: every finding to come
// starts after the part.
static bool part_read(const PuzzleReader& reading) {
    return reading.by_lines && reading.rows.lines == 0 &&
           input_offset(reading, reading.line_start) >= reading.part_end;
}

int read_puzzle_source_part(PuzzleReader& reading, std::FILE* input, const SourceSink& sink,
                            uint64_t begin, uint64_t end) {
    assert(begin <= end);
    reading.input = input;
    reading.sink = &sink;
    reading.part_begin = begin;
    reading.part_end = end;
    reading.start = stream_position(input);
    reading.bytes_read = 0;
    reading.decoder = {TEXT_BYTES, -1};
    reading.mark_length = 0;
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
        const std::size_t count = read_some(reading);
        if (reading.error != 0) return reading.error;
        if (count == 0) break;
        std::size_t mark = 0;
        if (reading.bytes_read == 0) {
            reading.decoder = detect_text_encoding(reading.buffer, count, reading.mark_length);
            mark = reading.mark_length;
        }
        reading.bytes_read += count;
        const std::size_t text = decode_text(reading.decoder, reading.buffer + mark, count - mark);
        take_text(reading, reading.buffer + mark, text);
        sink.bytes_read(sink.context, reading.bytes_read);
        if (reading.error != 0) return reading.error;
        if (part_read(reading)) return 0;
    }
    finish_input(reading);
    return 0;
}

int read_puzzle_source(PuzzleReader& reading, std::FILE* input, const SourceSink& sink) {
    return read_puzzle_source_part(reading, input, sink, 0, UINT64_MAX);
}
