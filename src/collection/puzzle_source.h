// Reading one input, a file or standard input, into puzzles.
//
// Line by line (line_format.h), an input holds puzzles in two layouts, in any mix: a line
// of 81 cells, and a grid: nine rows of nine cells with nothing between them but rule
// lines, numbered by its first row. Any other line with cells is a short line; rows that
// end before the ninth are a short grid. An input that holds no puzzle either way is
// read the way the coach reads its puzzle file (model/puzzle_text.h), as one puzzle on
// line 1.
//
// Which of the two an input is, is known only at its first puzzle, or at its end. The
// reading is a single pass with fixed buffers, whatever the input's size:
//   - every byte also goes to the coach's own cell reader until that has its 81 cells,
//     so the coach's reading is at hand at the end without reading anything twice;
//   - short lines and short grids before the first puzzle are held back, since they are
//     no fault in an input read the coach's way; up to HELD_PROBLEMS_MAX of them, in
//     order. At the first puzzle they are reported; if there were more, the input is read
//     again from the first one not held, when it can be (a regular file), and otherwise
//     they are reported as one range.
// A terminal or a pipe is read as its bytes arrive, so that each puzzle is found as soon
// as its last line is complete.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/puzzle.h"
#include "model/puzzle_text.h"

enum { HELD_PROBLEMS_MAX = 1024 };

// Where the findings go, in input order; `context` is handed back unchanged.
struct SourceSink {
    void* context;
    // A puzzle and its line number (from 1): 81 cells, -1 for an empty one.
    void (*puzzle)(void* context, uint64_t line, const Board& cells);
    // A line with cells, but neither 81 nor a grid's 9; it is skipped.
    void (*short_line)(void* context, uint64_t line, int cells);
    // Rows of a grid that end before the ninth, from its first row's line; it is skipped.
    void (*short_rows)(void* context, uint64_t first_line, int rows);
    // Short lines and grids held back that could not be read again to be listed one by
    // one: how many, and the first lines of the first and the last of them.
    void (*unlisted_problems)(void* context, uint64_t count, uint64_t first_line,
                              uint64_t last_line);
    // No puzzle either way, and read the coach's way the input ends before its 81st cell.
    void (*short_coach_grid)(void* context, const CellReader& grid);
    // After each read: the bytes read from the input so far.
    void (*bytes_read)(void* context, uint64_t count);
};

// Reads the input to its end. 0, or the errno of the read that failed; the reading
// stops there.
int read_puzzle_source(std::FILE* input, const SourceSink& sink);
