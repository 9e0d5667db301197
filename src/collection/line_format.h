// The line formats of collections and generators: one puzzle a line, or a grid of nine
// rows printed one row a line.
//
//   cells       "1".."9" a given, "0" or "." an empty cell; a line's first 81 count,
//               anything after the 81st is ignored
//   "#"         ends the line's cells: the rest of the line is a comment
//   other bytes passed over (spaces, "|", letters, ...)
//   a line      ends at a line feed, a carriage return and line feed, or a carriage
//               return alone; the last one may lack its end
//   skipped     a blank line (nothing but spaces and tabs) and a comment line (its
//               first byte that is not blank is "#" or "%")
//   a rule      a line of nothing but "-", "+", "|", "=", "*" and blanks, as printed
//               between the bands of a grid
#pragma once

#include <cstddef>

#include "model/puzzle.h"

struct LineState {
    Board cells;                   // the first cell_count cells: -1 empty, 0..8 the digits 1..9
    int cell_count = 0;            // 0..81
    bool blank = true;             // nothing but spaces and tabs so far
    bool comment = false;          // the first byte that is not blank was "#" or "%"
    bool rule = true;              // nothing but rule bytes and blanks so far
    bool cells_ended = false;      // a "#" or the 81st cell: the rest of the line is ignored
    bool carriage_return = false;  // a CR, the last byte at hand: the end, once a byte follows
};

enum LineKind {
    LINE_SKIPPED,  // blank or a comment
    LINE_TEXT,     // no cell, such as a heading
    LINE_RULE,     // a rule between rows of a grid
    LINE_ROW,      // 9 cells: a row of a grid
    LINE_SHORT,    // another number of cells below 81
    LINE_PUZZLE,   // 81 cells
};

// Takes bytes into the line up to and including its end. Returns how many it took;
// `ended` says whether the line has ended. A line that ends at a carriage return which
// is the last byte at hand ends only at the next call, which takes the line feed after
// it if there is one (and may then take no byte at all).
std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended);

LineKind line_kind(const LineState& line);
