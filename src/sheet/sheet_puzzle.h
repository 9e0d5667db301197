// One puzzle of a lesson sheet: its givens, its answer, and what the coach's narration
// needs for it, with the cells that show its first box-line step and its first twins step.
#pragma once

#include "engine/elimination_report.h"
#include "model/puzzle.h"
#include "rating/rating.h"

// What a puzzle is drawn for, above its grid: for a puzzle with one solution, the class
// of its narration (rating/rating.h), one to one.
enum SheetNeeds {
    SHEET_BASIC_MOVES = CLASS_BASIC_MOVES,  // singles only
    SHEET_BOX_LINE = CLASS_BOX_LINE,        // box-line, and no twins
    SHEET_TWINS = CLASS_TWINS,              // twins, and no box-line
    SHEET_BOX_LINE_AND_TWINS = CLASS_BOTH,
    SHEET_NEEDS_MORE = CLASS_NEEDS_MORE,  // the coach runs out of hints; one solution
    SHEET_NO_SOLUTION,                    // none (repeated givens have none)
    SHEET_TWO_SOLUTIONS,                  // two or more
};

// One step the answer key marks, as the engine recorded it: the report the coach prints,
// what it struck, the candidates before it, and where they went from: for box-line, the
// line and the box of each confinement (`area`) and where the two cross (`focus`); for
// twins, the unit (`area`) and each pair's two cells (`focus`). The answer draws the
// candidates of the `touched` cells: where the digits are confined, and where they went.
struct SheetStep {
    EliminationReport report;
    StrikeRecord strikes;
    uint16_t candidates[81];  // bit d: digit d a candidate of the cell just before the step
    bool area[81];
    bool focus[81];
    bool touched[81];
};

// How hard a puzzle is, in stars, for the teacher: from what the narration needs.
enum {
    STARS_MAX = 5,
    // Basic moves only: one star up to this many empty cells, two above.
    EASY_EMPTY_CELLS_MAX = 45,
};

struct SheetPuzzle {
    int number;  // in the sheet, from 1
    Board givens;
    Board solution;  // when it has exactly one
    SheetNeeds needs;
    int stars;  // 1..STARS_MAX; 0 without exactly one solution
    int box_line;
    int hidden_pairs;
    // The first box-line step, then the first twins step, of those the narration takes.
    int step_count;
    SheetStep steps[2];
};

// The stars of a puzzle with one solution: one or two for basic moves only (by the empty
// cells), three for one box-line or twins step, four for more, five when the coach runs
// out of hints.
int difficulty_stars(const Rating& rating);

// Rates the givens as the rater does, and finds the solution when there is exactly one.
void prepare_sheet_puzzle(int number, const Board& givens, SheetPuzzle& puzzle);

inline bool has_answer(const SheetPuzzle& puzzle) {
    return puzzle.needs != SHEET_NO_SOLUTION && puzzle.needs != SHEET_TWO_SOLUTIONS;
}

// The step of a first elimination (report kind 1..5), its cells drawn from its record.
void mark_step(const FirstElimination& first, SheetStep& step);
