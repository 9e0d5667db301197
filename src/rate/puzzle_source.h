// Reading one input, a file or standard input, into puzzles.
//
// An input in which some line holds 81 cells is in the one-line format (line_format.h):
// every line that is neither blank nor a comment is a puzzle or, with fewer cells, a
// short line. An input in which no line holds 81 cells is read the way the coach reads
// its puzzle file (model/puzzle_text.h), as one puzzle on line 1.
//
// Which of the two an input is, is known only at its first line of 81 cells, or at its
// end. The reading is a single pass with fixed buffers, whatever the input's size:
//   - every byte also goes to the coach's own cell reader until that has its 81 cells,
//     so the grid is at hand at the end without reading anything twice;
//   - short lines before the first line of 81 cells are held back, since they are no
//     fault in a grid; up to HELD_SHORT_LINES_MAX of them, in order. At the first line
//     of 81 cells they are reported; if there were more, the input is read again from
//     the first one not held, when it can be (a regular file), and otherwise they are
//     reported as one range.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/puzzle.h"
#include "model/puzzle_text.h"

enum { HELD_SHORT_LINES_MAX = 1024 };

// Where the findings go, in input order; `context` is handed back unchanged.
struct SourceSink {
    void* context;
    // A puzzle and its line number (from 1): 81 cells, -1 for an empty one.
    void (*puzzle)(void* context, uint64_t line, const Board& cells);
    // A line with fewer than 81 cells; it is skipped.
    void (*short_line)(void* context, uint64_t line, int cells);
    // Short lines held back that could not be read again to be listed one by one.
    void (*unlisted_short_lines)(void* context, uint64_t count, uint64_t first_line,
                                 uint64_t last_line);
    // No line holds 81 cells, and read as a grid the input ends before its 81st cell.
    void (*short_grid)(void* context, const CellReader& grid);
    // After each read: the bytes read from the input so far.
    void (*bytes_read)(void* context, uint64_t count);
};

// Reads the input to its end. 0, or the errno of the read that failed; the reading
// stops there.
int read_puzzle_source(std::FILE* input, const SourceSink& sink);
