#include "model/puzzle.h"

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

void derive_candidates() {
    for (int column = 0; column < 9; column++) {
        for (int row = 0; row < 9; row++) derive_cell_candidates(row, column);
    }
}

void place_digit(int row, int column, int digit) {
    cell_at(row, column) = static_cast<int8_t>(digit);
    for (int d = 0; d < 9; d++) flag_at(row, column, d) = 0;
    for (int r = 0; r < 9; r++) flag_at(r, column, digit) = 0;
    for (int c = 0; c < 9; c++) flag_at(row, c, digit) = 0;
    for (int r = box_start(row); r < box_start(row) + 3; r++) {
        for (int c = box_start(column); c < box_start(column) + 3; c++) flag_at(r, c, digit) = 0;
    }
}

int is_solved() {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            if (cell_at(row, column) < 0) return 0;
        }
    }
    return 1;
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

int find_conflict(Conflict& conflict) {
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
