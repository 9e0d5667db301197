#include "model/puzzle.h"

#include <cstring>

void derive_cell_candidates(PuzzleState& state, int row, int column) {
    uint8_t* flags = &flag_at(state, row, column, 0);
    const bool filled = cell_at(state, row, column) >= 0;
    for (int digit = 0; digit < 9; digit++) flags[digit] = filled ? 0 : 1;
    if (filled) return;

    for (int r = 0; r < 9; r++) {
        if (cell_at(state, r, column) >= 0) flags[cell_at(state, r, column)] = 0;
    }
    for (int c = 0; c < 9; c++) {
        if (cell_at(state, row, c) >= 0) flags[cell_at(state, row, c)] = 0;
    }
    for (int r = box_start(row); r < box_start(row) + 3; r++) {
        for (int c = box_start(column); c < box_start(column) + 3; c++) {
            if (cell_at(state, r, c) >= 0) flags[cell_at(state, r, c)] = 0;
        }
    }
}

// Clears the digit's flag in every cell of the row, the column and the box of a cell.
static void strike_from_units(PuzzleState& state, int row, int column, int digit) {
    // The nine cells of a box, as flag offsets from its top-left cell.
    static const int box_offsets[9] = {0, 9, 18, 81, 90, 99, 162, 171, 180};
    uint8_t* const in_column = &flag_at(state, 0, column, digit);
    uint8_t* const in_row = &flag_at(state, row, 0, digit);
    uint8_t* const in_box = &flag_at(state, box_start(row), box_start(column), digit);
    // Runs for every placement; -O2 would not unroll it.
#pragma GCC unroll 9
    for (int i = 0; i < 9; i++) {
        in_column[i * 81] = 0;
        in_row[i * 9] = 0;
        in_box[box_offsets[i]] = 0;
    }
}

namespace {

// The digits placed in each row, column and box, bit d for digit d.
struct PlacedDigits {
    uint16_t in_row[9];
    uint16_t in_column[9];
    uint16_t in_box[9];
};

// A cell's nine flags as set bits, the low eight as one word (packed_flags.h): entry m
// has byte d equal to 1 for each bit d of m.
struct FlagBytes {
    uint64_t of[256];
};

}  // namespace

// The bit of a cell's digit, 0 for an empty cell: entry cell + 1, as a cell is -1..8.
static const uint16_t bit_of_cell[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};

static int box_of(int row, int column) {
    return row / 3 * 3 + column / 3;
}

// Fills in the digits of each unit and returns those that stand twice in a unit. No branch
// on a cell's digit: whether a cell holds one is no more predictable than a coin. Each
// row's and band's digits gather in locals, which keeps the loop out of memory.
static uint16_t gather_placed_digits(const Board& board, PlacedDigits& placed) {
    uint16_t seen_twice = 0;
    uint16_t in_column[9] = {};
    for (int band = 0; band < 3; band++) {
        uint16_t in_box[3] = {};
        for (int row = band * 3; row < band * 3 + 3; row++) {
            uint16_t in_row = 0;
#pragma GCC unroll 9
            for (int column = 0; column < 9; column++) {
                const uint16_t bit = bit_of_cell[board.cells[row * 9 + column] + 1];
                seen_twice |= (in_row | in_column[column] | in_box[column / 3]) & bit;
                in_row |= bit;
                in_column[column] |= bit;
                in_box[column / 3] |= bit;
            }
            placed.in_row[row] = in_row;
        }
        for (int i = 0; i < 3; i++) placed.in_box[band * 3 + i] = in_box[i];
    }
    for (int column = 0; column < 9; column++) placed.in_column[column] = in_column[column];
    return seen_twice;
}

static constexpr FlagBytes spread_bits() {
    FlagBytes table = {};
    for (unsigned bits = 0; bits < 256; bits++) {
        for (int d = 0; d < 8; d++) table.of[bits] |= static_cast<uint64_t>(bits >> d & 1) << 8 * d;
    }
    return table;
}

static constexpr FlagBytes flag_bytes = spread_bits();

// The flags that derive_cell_candidates gives every cell, made from the digits placed in
// each unit: an empty cell keeps exactly the digits that stand nowhere in its units, a
// filled one none.
void derive_candidates(PuzzleState& state) {
    PlacedDigits placed;
    gather_placed_digits(state.board, placed);
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const unsigned seen =
                placed.in_row[row] | placed.in_column[column] | placed.in_box[box_of(row, column)];
            const unsigned digits = cell_at(state, row, column) >= 0 ? 0 : ~seen & 0x1ff;
            uint8_t* const flags = &flag_at(state, row, column, 0);
            std::memcpy(flags, &flag_bytes.of[digits & 0xff], 8);
            flags[8] = static_cast<uint8_t>(digits >> 8);
        }
    }
}

void place_digit(PuzzleState& state, int row, int column, int digit) {
    cell_at(state, row, column) = static_cast<int8_t>(digit);
    std::memset(&flag_at(state, row, column, 0), 0, 9);
    strike_from_units(state, row, column, digit);
}

int is_solved(const PuzzleState& state) {
    // An empty cell is negative, its top bit set: eight cells are tested at once.
    const uint64_t top_bits = 0x8080808080808080;
    for (int first = 0; first < 80; first += 8) {
        uint64_t cells;
        std::memcpy(&cells, &state.board.cells[first], sizeof cells);
        if (cells & top_bits) return 0;
    }
    return state.board.cells[80] >= 0;
}

// The cell at `position` (0..8) of a unit, in unit order.
static int8_t unit_cell(const Board& board, UnitKind unit, int index, int position) {
    switch (unit) {
        case UNIT_ROW:
            return board.cells[index * 9 + position];
        case UNIT_COLUMN:
            return board.cells[position * 9 + index];
        default:
            return board.cells[(index / 3 * 3 + position / 3) * 9 + index % 3 * 3 + position % 3];
    }
}

int find_conflict(const Board& board, Conflict& conflict) {
    PlacedDigits placed;
    if (gather_placed_digits(board, placed) == 0) return 0;
    // There is one: find the first in the order the warning names it.
    static const UnitKind units_in_order[] = {UNIT_ROW, UNIT_COLUMN, UNIT_BOX};
    for (const UnitKind unit : units_in_order) {
        for (int index = 0; index < 9; index++) {
            bool seen[9] = {};
            for (int position = 0; position < 9; position++) {
                const int digit = unit_cell(board, unit, index, position);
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
