// Reading one input, a file or standard input, into puzzles.
//
// Line by line (line_format.h), an input holds puzzles in two layouts, in any mix: a line
// of 81 cells, and a grid: nine rows of nine cells, numbered by its first row, with
// nothing between them but rule lines. A grid starts at a line of nine cells; a line
// among its nine that is not a row (another number of cells, or a letter among them) is
// a bad row, and the grid is skipped at the first. A blank line, a comment, a heading or
// a line of 81 cells ends a grid, and so does a rule after its eighth row (rules stand
// between bands) unless it rules every row; rows that end before the ninth are a short
// grid. Any other line with cells is a short line. Headings are passed over, and so is
// a byte order mark at the input's start.
//
// An input with no line of 9 cells nor of 81 (line_format.h: shows_line_layout) is read
// the way the coach reads its puzzle file (model/puzzle_text.h), as one puzzle on line 1,
// only where that reading invents nothing: its 81 cells are every byte of the input that
// could be a cell ("0".."9" and "."; comments and headings included) after the last "<"
// or ">" it read. Otherwise its short lines are what is reported.
//
// An input in UTF-16 (with a byte order mark, or told by its NULs) is read as the text
// it holds, one byte a code unit (text_encoding.h): the lines, and the cells of the
// coach's reading, are the text's. Every other input is read as its bytes.
//
// Which of the two an input is, is known only at its first line of 9 or 81 cells, or at
// its end. The reading is a single pass with fixed buffers, whatever the input's size:
//   - every byte also goes to the coach's own cell reader until that has its 81 cells,
//     and the bytes that could be cells are counted on to the end (or to the 82nd), so
//     the coach's reading is at hand at the end without reading anything twice;
//   - short lines before that first line are held back, since they are no fault in an
//     input read the coach's way; up to HELD_PROBLEMS_MAX of them, in order. Once they
//     are faults they are reported; if there were more, the input is read again from
//     the first one not held, when it can be (a regular file), and otherwise they are
//     reported as one range.
// A terminal or a pipe is read as its bytes arrive, so that each puzzle is found as soon
// as its last line is complete.
#pragma once

#include <cstdint>
#include <cstdio>

#include "collection/line_format.h"
#include "collection/text_encoding.h"
#include "model/puzzle.h"
#include "model/puzzle_text.h"
#include "platform/system.h"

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
    // A grid's first bad row: its line, its cells, and whether a letter stands among them
    // (then there may be nine); the grid is skipped.
    void (*bad_row)(void* context, uint64_t line, int cells, bool text);
    // Short lines held back that could not be read again to be listed one by one: how
    // many, and the lines of the first and the last of them.
    void (*unlisted_problems)(void* context, uint64_t count, uint64_t first_line,
                              uint64_t last_line);
    // No line of 9 or 81 cells, and the input's cells are one puzzle's: the whole input,
    // read the coach's way, is the one puzzle that comes next, on line 1.
    void (*coach_reading)(void* context);
    // After each read: the bytes read from the input so far.
    void (*bytes_read)(void* context, uint64_t count);
};

// What lines make: a puzzle, or a problem that is skipped.
enum SourceFindingKind { FOUND_PUZZLE, FOUND_SHORT_LINE, FOUND_SHORT_ROWS, FOUND_BAD_ROW };

struct SourceFinding {
    SourceFindingKind kind;
    uint64_t line;       // the line it is on: a grid's first row, or its first bad row
    uint64_t start;      // the offset of its first line (a grid's first) in the text
    int count;           // the cells of a short line or a bad row, the rows of a short grid
    bool text;           // a bad row: a letter among its cells
    const Board* cells;  // a puzzle's
};

// The lines of a grid taken so far: rows, and bad rows in their place.
struct GridRows {
    Board cells;
    int lines;
    uint64_t first_line;
    uint64_t first_start;  // the first line's offset in the text
    uint64_t bad_line;     // the first bad row's, 0 while there is none
    int bad_cells;
    bool bad_text;
    bool rule_in_band;  // a rule after the first or second row: the grid rules every row
};

// The reading of one input at a time, with fixed buffers (about 120 KiB): the caller
// owns it, and may read another input with it once one is read. Two readers read two
// inputs side by side.
struct PuzzleReader {
    std::FILE* input;
    const SourceSink* sink;
    FilePosition start;  // where the input began; -1 when it cannot be read again
    // The part of the input whose findings are told: those whose first line starts at an
    // offset (in input bytes, from the input's start) from `part_begin` up to `part_end`
    // (not included).
    uint64_t part_begin;
    uint64_t part_end;
    uint64_t bytes_read;
    TextDecoder decoder;      // the input's encoding, from its first read
    std::size_t mark_length;  // of its byte order mark, 0 without one
    uint64_t consumed;        // bytes of text taken, after the mark (text_encoding.h)

    LineState line;
    uint64_t line_number;  // of `line`, from 1
    uint64_t line_start;   // the offset of its first byte of text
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

    SourceFinding held[HELD_PROBLEMS_MAX];
    int held_count;
    uint64_t unheld_count;  // problems held back beyond the store
    uint64_t unheld_first;
    uint64_t unheld_last;
    uint64_t unheld_start;  // the offset of the first of them in the text

    int error;  // errno of a failed read or seek, 0 while all is well
    unsigned char buffer[1 << 16];
    unsigned char relist_buffer[1 << 14];
};

// Reads the input to its end with `reader`. 0, or the errno of the read that failed; the
// reading stops there.
int read_puzzle_source(PuzzleReader& reader, std::FILE* input, const SourceSink& sink);

// The same, telling only what starts in one part of the input: the findings whose first
// line (a grid's first row) starts at an offset from `begin` up to `end` (not included)
// from the input's start, in input bytes whatever the encoding. The input is read from its
// start, so that line numbers and grids are as in the whole reading, and no further than
// the part's last finding. Parts that follow one another tell, one after the other, what
// the whole reading tells.
int read_puzzle_source_part(PuzzleReader& reader, std::FILE* input, const SourceSink& sink,
                            uint64_t begin, uint64_t end);
