#include "model/puzzle.h"

#include <cstring>

Board board;
CandidateGrid candidates;

void derive_cell_candidates(int row, int column) {
    uint8_t* flags = &flag_at(row, column, 0);
    const bool filled = cell_at(row, column) >= 0;
    for (int digit = 0; digit < 9; digit++) flags[digit] = filled ? 0 : 1;
    if (filled) return;

    for (int r = 0; r < 9; r++) {
        if (cell_at(r, column) >= 0) flags[cell_at(r, column)] = 0;
    }
    for (int c = 0; c < 9; c++) {
        if (cell_at(row, c) >= 0) flags[cell_at(row, c)] = 0;
    }
    for (int r = box_start(row); r < box_start(row) + 3; r++) {
        for (int c = box_start(column); c < box_start(column) + 3; c++) {
            if (cell_at(r, c) >= 0) flags[cell_at(r, c)] = 0;
        }
    }
}

// Clears the digit's flag in every cell of the row, the column and the box of a cell.
static void strike_from_units(int row, int column, int digit) {
    // The nine cells of a box, as flag offsets from its top-left cell.
    static const int box_offsets[9] = {0, 9, 18, 81, 90, 99, 162, 171, 180};
    uint8_t* const in_column = &flag_at(0, column, digit);
    uint8_t* const in_row = &flag_at(row, 0, digit);
    uint8_t* const in_box = &flag_at(box_start(row), box_start(column), digit);
    // Runs for every placement; -O2 would not unroll it.
#pragma GCC unroll 9
    for (int i = 0; i < 9; i++) {
        in_column[i * 81] = 0;
        in_row[i * 9] = 0;
        in_box[box_offsets[i]] = 0;
    }
}

// The flags that derive_cell_candidates gives every cell, made the other way round: every
// digit possible in every empty cell, none in a filled one, then each placed digit struck
// from its units. An empty cell keeps exactly the digits that stand nowhere in its units.
void derive_candidates() {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            std::memset(&flag_at(row, column, 0), cell_at(row, column) >= 0 ? 0 : 1, 9);
        }
    }
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            if (cell_at(row, column) >= 0) strike_from_units(row, column, cell_at(row, column));
        }
    }
}

void place_digit(int row, int column, int digit) {
    cell_at(row, column) = static_cast<int8_t>(digit);
    std::memset(&flag_at(row, column, 0), 0, 9);
    strike_from_units(row, column, digit);
}

int is_solved() {
    // An empty cell is negative, its top bit set: eight cells are tested at once.
    const uint64_t top_bits = 0x8080808080808080;
    for (int first = 0; first < 80; first += 8) {
        uint64_t cells;
        std::memcpy(&cells, &board.cells[first], sizeof cells);
        if (cells & top_bits) return 0;
    }
    return board.cells[80] >= 0;
}

// The cell at `position` (0..8) of a unit, in unit order.
static int8_t unit_cell(UnitKind unit, int index, int position) {
    switch (unit) {
        case UNIT_ROW:
            return cell_at(index, position);
        case UNIT_COLUMN:
            return cell_at(position, index);
        default:
            return cell_at(index / 3 * 3 + position / 3, index % 3 * 3 + position % 3);
    }
}

// Whether any digit stands twice in a row, column or box: one pass over the cells, each
// unit's digits as bits. Most boards have no repeat, and need no more than this.
static bool any_repeat() {
    uint16_t in_row[9] = {};
    uint16_t in_column[9] = {};
    uint16_t in_box[9] = {};
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const int digit = cell_at(row, column);
            if (digit < 0) continue;
            const uint16_t bit = static_cast<uint16_t>(1u << digit);
            const int box = row / 3 * 3 + column / 3;
            if ((in_row[row] | in_column[column] | in_box[box]) & bit) return true;
            in_row[row] |= bit;
            in_column[column] |= bit;
            in_box[box] |= bit;
        }
    }
    return false;
}

int find_conflict(Conflict& conflict) {
    if (!any_repeat()) return 0;
    // There is one: find the first in the order the warning names it.
    static const UnitKind units_in_order[] = {UNIT_ROW, UNIT_COLUMN, UNIT_BOX};
    for (const UnitKind unit : units_in_order) {
        for (int index = 0; index < 9; index++) {
            bool seen[9] = {};
            for (int position = 0; position < 9; position++) {
                const int digit = unit_cell(unit, index, position);
                if (digit < 0) continue;
                if (seen[digit]) {
                    conflict = {unit, index, digit};
                    return 1;
                }
                seen[digit] = true;
            }
        }
    }
    return 0;
}
