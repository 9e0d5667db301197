#include "engine/singles.h"

#include <cassert>

#include "engine/packed_flags.h"

// The position keeps, for each unit kind, how many cells of each unit hold each digit
// (model/puzzle.h), laid out in that kind's scan order, lowest digit first within a unit.
// A count of exactly one is a single; the first count of 1 in that order is the single
// that counting flag by flag, unit by unit, would find first, and a look along its unit
// finds its one cell.

// The nine flags a single was counted among, as offsets from the first of them.
static const int column_flags[9] = {0, 81, 162, 243, 324, 405, 486, 567, 648};
static const int row_flags[9] = {0, 9, 18, 27, 36, 45, 54, 63, 72};
static const int box_flags[9] = {0, 9, 18, 81, 90, 99, 162, 171, 180};

// Which of nine flags, 0..8, is the one set: the single counted there. The flags are
// gathered as bits rather than tested one by one, as which of them is set is anyone's
// guess and a branch on each would mostly guess wrong.
static int set_flag_among(const PuzzleState& state, int first_flag, const int (&offsets)[9]) {
    unsigned set = 0;
#pragma GCC unroll 9
    for (int i = 0; i < 9; i++) {
        set |= static_cast<unsigned>(state.candidates.flags[first_flag + offsets[i]]) << i;
    }
    return lowest_bit(set);
}

// The first of the 81 counts equal to 1, sixteen at a time, or -1 when none is.
static int first_count_of_one(const uint8_t (&counts)[96]) {
    for (int first = 0; first < 96; first += 16) {
        const int lane = first_lane_equal_to(load_lanes(&counts[first]), 1);
        if (lane >= 0) return first + lane;
    }
    return -1;
}

int find_column_single(const PuzzleState& state, int& row, int& column, int& digit) {
    const int pair = first_count_of_one(state.counts.column);  // column * 9 + digit
    if (pair < 0) return 0;
    row = set_flag_among(state, pair, column_flags);
    column = pair / 9;
    digit = pair % 9;
    return HINT_COLUMN_SINGLE;
}

int find_row_single(const PuzzleState& state, int& row, int& column, int& digit) {
    const int pair = first_count_of_one(state.counts.row);  // row * 9 + digit
    if (pair < 0) return 0;
    row = pair / 9;
    digit = pair % 9;
    column = set_flag_among(state, row * 81 + digit, row_flags);
    return HINT_ROW_SINGLE;
}

// The digit is the outer order here: the lowest digit that is a box single anywhere wins,
// in the first box that holds it as one.
int find_box_single(const PuzzleState& state, int& row, int& column, int& digit) {
    const int pair = first_count_of_one(state.counts.box);  // digit * 9 + box
    if (pair < 0) return 0;
    const int top = pair % 9 / 3 * 3;
    const int left = pair % 9 % 3 * 3;
    const int cell = set_flag_among(state, top * 81 + left * 9 + pair / 9, box_flags);
    row = top + cell / 3;
    column = left + cell % 3;
    digit = pair / 9;
    return HINT_BOX_SINGLE;
}

int find_only_value(const PuzzleState& state, int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            if (flags_in_cell(&flag_at(state, r, c, 0)) != 1) continue;
            row = r;
            column = c;
            digit = lowest_digit(cell_digits(&flag_at(state, r, c, 0)));
            return HINT_ONLY_VALUE;
        }
    }
    return 0;
}

HintKind find_single(const PuzzleState& state, int& row, int& column, int& digit) {
    assert(counts_agree(state));
    if (find_column_single(state, row, column, digit) > 0) return HINT_COLUMN_SINGLE;
    if (find_row_single(state, row, column, digit) > 0) return HINT_ROW_SINGLE;
    if (find_box_single(state, row, column, digit) > 0) return HINT_BOX_SINGLE;
    if (find_only_value(state, row, column, digit) > 0) return HINT_ONLY_VALUE;
    return HINT_NONE;
}
