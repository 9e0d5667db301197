// What the coach narrates for one puzzle in automatic mode, counted.
#pragma once

#include "engine/elimination_report.h"
#include "model/puzzle.h"

// The narration's first elimination of one technique, as a lesson sheet shows it: the report
// the coach prints for it, the engine's record of what it struck, and the candidates every
// cell kept after it (those before it add the record's `lost`).
struct FirstElimination {
    EliminationReport report;  // kind 0 when the narration made no such elimination
    StrikeRecord strikes;
    uint16_t candidates[81];  // row * 9 + column: bit d when digit d is a candidate there
};

struct Engine;

// The elimination the engine has just made, as `first` keeps it.
void keep_elimination(const Engine& engine, const EliminationReport& report,
                      FirstElimination& first);

struct Rating {
    bool finished;  // the coach completes a valid puzzle; else it runs out of hints
    bool valid;     // no two equal givens share a row, column or box; never finished else
    int hints;      // placements narrated, all kinds
    int column_singles;
    int row_singles;
    int box_singles;
    int only_values;
    int advanced;      // "advanced puzzle" announcements
    int box_line;      // box-line reports, rows and columns
    int hidden_pairs;  // twins reports, rows, columns and boxes
    int empty_left;    // cells still empty at the end
    int solutions;     // of the givens: 0, 1, or 2 for two or more
    FirstElimination first_box_line;
    FirstElimination first_twins;
};

// Runs the engine on the givens exactly as the coach's narration does, with hooks that
// count instead of printing and pausing, then counts the solutions. The engine is one of
// its own: any other engine is left as it was.
void rate_puzzle(const Board& givens, Rating& rating);

// The same without the count of solutions, which stays 0: the narration alone.
void rate_narration(const Board& givens, Rating& rating);

// The class of a puzzle by what the narration needed, as the lesson sheet, the rater's
// summary and the generator's --needs name them.
enum NarrationClass {
    CLASS_BASIC_MOVES,  // finished with singles alone
    CLASS_BOX_LINE,     // finished, with box-line and no twins
    CLASS_TWINS,        // finished, with twins and no box-line
    CLASS_BOTH,         // finished, with box-line and twins
    CLASS_NEEDS_MORE,   // the coach runs out of hints
    CLASS_COUNT,
};

NarrationClass narration_class(const Rating& rating);
