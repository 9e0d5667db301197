// The line formats of collections and generators: one puzzle a line, or a grid of nine
// rows printed one row a line.
//
//   cells       "1".."9" a given, "0" or "." an empty cell; a line's first 81 count,
//               anything after the 81st is ignored
//   a run       cells with nothing between them; a run of ten or more is a puzzle
//               written out: the line's cells start again with it (what stood before is
//               a label, "Puzzle 3: ..."), and end with it when it ends before the 81st
//               (what follows is a rating or a name, never more of its cells)
//   "#"         ends the line's cells: the rest of the line is a comment
//   a letter    any other byte but blanks and rule bytes (a NUL too; UTF-16 comes here
//               decoded, text_encoding.h). A letter never stands among a
//               row's cells, but one letter alone before them (maybe with ":" or ")")
//               labels a row ("A 000000040"). Other letters before the first cell make
//               the line a heading ("Grid 01", "Game 123456789") when the line holds
//               fewer than nine cells or its cells are one number. In such a line the
//               first letter after fewer than nine cells (but "," or ";", which part
//               cells) makes them the label's: the cells start again after it ("Puzzle
//               3: 0 0 0 ..."). Any other letter after the cells and a blank ends them,
//               as a label does ("400000080  row 1")
//   a line      ends at a line feed, a carriage return and line feed, or a carriage
//               return alone; the last one may lack its end
//   skipped     a blank line (nothing but spaces and tabs) and a comment line (its
//               first byte that is not blank is "#" or "%")
//   a rule      a line of nothing but "-", "+", "|", "=", "*" and blanks, as printed
//               between the bands of a grid
#pragma once

#include <cstddef>

#include "model/puzzle.h"

enum { LONG_RUN = 10 };

// What the letters before a line's first cell are, as a row's label.
enum RowLabel : int8_t {
    ROW_LABEL_NONE,    // no letter
    ROW_LABEL_LETTER,  // one letter, A to Z or a to z
    ROW_LABEL_MARKED,  // that letter and ":" or ")"
    ROW_LABEL_OTHER,   // anything else: no row's label
};

struct LineState {
    Board cells;                // the first cell_count cells: -1 empty, 0..8 the digits 1..9
    int cell_count = 0;         // 0..81
    int all_cells = 0;          // every cell before a "#", whatever the runs and letters, up to 81
    int8_t run_cells[9];        // the first cells of the run in progress
    int run = 0;                // cells in the run in progress; 0 after any other byte
    int runs = 0;               // runs among the line's cells, up to 2
    bool taking = true;         // the cells so far have not been ended by a long run or a label
    bool long_run = false;      // the line's cells are one run of LONG_RUN or more
    bool text_before = false;   // a letter before the first cell
    bool text_after = false;    // a letter after the first cell, among or after the cells
    bool label_passed = false;  // cells before a letter were a label's, and were dropped
    RowLabel row_label = ROW_LABEL_NONE;  // the letters before the first cell
    bool blank_after_cell = false;        // a blank since the last cell
    bool blank = true;                    // nothing but spaces and tabs so far
    bool comment = false;                 // the first byte that is not blank was "#" or "%"
    bool rule = true;                     // nothing but rule bytes and blanks so far
    bool cells_ended = false;             // a "#" or the 81st cell: the rest of the line is ignored
    bool carriage_return = false;  // a CR, the last byte at hand: the end, once a byte follows
};

enum LineKind {
    LINE_SKIPPED,  // blank or a comment
    LINE_TEXT,     // no cell, such as a title
    LINE_HEADING,  // a letter before a few cells or one number: "Grid 01"
    LINE_RULE,     // a rule between rows of a grid
    LINE_ROW,      // 9 cells and no letter but a row's label: a row of a grid
    LINE_SHORT,    // another number of cells below 81, or 9 with a letter
    LINE_PUZZLE,   // 81 cells
};

// Takes bytes into the line up to and including its end. Returns how many it took;
// `ended` says whether the line has ended. A line that ends at a carriage return which
// is the last byte at hand ends only at the next call, which takes the line feed after
// it if there is one (and may then take no byte at all).
std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended);

LineKind line_kind(const LineState& line);

// A line of 9 cells, or one that holds 81 cells or more counted one by one: an input
// with such a line is read by lines and grids, never the coach's way.
bool shows_line_layout(const LineState& line);
