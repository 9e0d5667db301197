#include "model/puzzle.h"

#include <cstring>

Board board;
CandidateGrid candidates;

// Digit sets as nine bits, bit d for digit d.
static const unsigned ALL_DIGITS = 0x1FF;

static unsigned digit_bit(int8_t cell) {
    return cell >= 0 ? 1u << cell : 0;
}

// A cell's nine flags: 1 for each digit not in `excluded`.
static void set_cell_flags(int row, int column, unsigned excluded) {
    uint8_t* flags = &flag_at(row, column, 0);
    for (int digit = 0; digit < 9; digit++) flags[digit] = (excluded >> digit & 1) ^ 1;
}

void derive_cell_candidates(int row, int column) {
    if (cell_at(row, column) >= 0) {
        set_cell_flags(row, column, ALL_DIGITS);
        return;
    }
    unsigned placed = 0;
    for (int i = 0; i < 9; i++) {
        placed |= digit_bit(cell_at(i, column));
        placed |= digit_bit(cell_at(row, i));
        placed |= digit_bit(cell_at(box_start(row) + i / 3, box_start(column) + i % 3));
    }
    set_cell_flags(row, column, placed);
}

// The same flags as derive_cell_candidates for every cell, with the digits of each unit
// gathered once instead of once per cell.
void derive_candidates() {
    unsigned in_row[9] = {};
    unsigned in_column[9] = {};
    unsigned in_box[3][3] = {};
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const unsigned digit = digit_bit(cell_at(row, column));
            in_row[row] |= digit;
            in_column[column] |= digit;
            in_box[row / 3][column / 3] |= digit;
        }
    }
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const unsigned placed = in_row[row] | in_column[column] | in_box[row / 3][column / 3];
            set_cell_flags(row, column, cell_at(row, column) >= 0 ? ALL_DIGITS : placed);
        }
    }
}

void place_digit(int row, int column, int digit) {
    cell_at(row, column) = static_cast<int8_t>(digit);
    std::memset(&flag_at(row, column, 0), 0, 9);
    uint8_t* const in_column = &flag_at(0, column, digit);
    uint8_t* const in_row = &flag_at(row, 0, digit);
    uint8_t* const in_box = &flag_at(box_start(row), box_start(column), digit);
    for (int i = 0; i < 9; i++) {
        in_column[i * 81] = 0;
        in_row[i * 9] = 0;
    }
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) in_box[r * 81 + c * 9] = 0;
    }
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
