// The one-line puzzle format of collections and generators: one puzzle a line.
//
//   cells       "1".."9" a given, "0" or "." an empty cell; a line's first 81 are the
//               puzzle, anything after the 81st is ignored
//   "#"         ends the line's cells: the rest of the line is a comment
//   other bytes passed over (spaces, "|", carriage returns, letters, ...)
//   a line      ends at a line feed; the last one may lack it
//   skipped     a blank line (nothing but spaces, tabs and carriage returns) and a
//               comment line (its first byte that is not blank is "#")
#pragma once

#include <cstddef>

#include "model/puzzle.h"

struct LineState {
    Board cells;               // the first cell_count cells: -1 empty, 0..8 the digits 1..9
    int cell_count = 0;        // 0..81
    bool blank = true;         // nothing but spaces, tabs and carriage returns so far
    bool comment = false;      // the first byte that is not blank was "#"
    bool cells_ended = false;  // a "#" or the 81st cell: the rest of the line is ignored
};

enum LineKind {
    LINE_SKIPPED,  // blank or a comment: no puzzle, no problem
    LINE_SHORT,    // fewer than 81 cells
    LINE_PUZZLE,   // 81 cells
};

// Takes bytes into the line up to and including the next line feed. Returns how many
// it took; `ended` says whether the last of them was the line feed.
std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended);

LineKind line_kind(const LineState& line);
