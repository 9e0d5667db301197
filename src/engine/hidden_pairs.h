// Hidden pairs ("twins"): two digits confined to the same two cells of a unit.
#pragma once

#include <cstdint>

#include "engine/engine.h"

// The nine cells of one column, row or box in unit order; each entry points at the
// cell's nine candidate flags in the grid, so strikes land in the grid, and `number` names
// the cell (row * 9 + column) for the record of strikes.
struct UnitCells {
    uint8_t* cell[9];
    int8_t number[9];
};

// The 27 units: column n and row n top to bottom and left to right, the box with top-left
// cell (top, left) row by row.
UnitCells column_cells(PuzzleState& state, int column);
UnitCells row_cells(PuzzleState& state, int row);
UnitCells box_cells(PuzzleState& state, int top, int left);

// Candidates struck in the unit; writes the report's digits for every pair found, and adds
// each pair that struck, with its strikes, to the record.
int eliminate_unit_pairs(const UnitCells& unit, EliminationReport& report, StrikeRecord& record);

// Columns, rows, then boxes; 1 at the first unit that struck something (current_report and
// current_strikes say what), else 0.
int eliminate_hidden_pairs(Engine& engine);
