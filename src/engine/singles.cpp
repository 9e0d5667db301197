#include "engine/singles.h"

#include "engine/packed_flags.h"

// Each finder counts the flags of every digit in one unit at once (packed_flags.h); a count
// of exactly one is a single, and a second look along the unit finds its one cell. The
// units are taken in the finder's scan order and the lowest digit wins within a unit, so
// the first single found is the one that counting flag by flag would find first.

static DigitCounts count_row(const PuzzleState& state, int row) {
    DigitCounts count;
    for (int c = 0; c < 9; c++) add_cell(count, &flag_at(state, row, c, 0));
    return count;
}

static DigitCounts count_box(const PuzzleState& state, int top, int left) {
    DigitCounts count;
    for (int r = top; r < top + 3; r++) {
        for (int c = left; c < left + 3; c++) add_cell(count, &flag_at(state, r, c, 0));
    }
    return count;
}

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

// The column single of pair column * 9 + digit, whose count is 1: its one cell.
static int column_single_of_pair(const PuzzleState& state, int pair, int& row, int& column,
                                 int& digit) {
    row = set_flag_among(state, pair, column_flags);
    column = pair / 9;
    digit = pair % 9;
    return HINT_COLUMN_SINGLE;
}

// The flag of (column c, digit d) is byte c * 9 + d of every row. Adding the nine rows
// sixteen bytes at a time counts sixteen (column, digit) pairs at once, in memory order,
// which is this finder's own order: columns outer, digits inner.
//
//   row 0    [c0d0 c0d1 .. c1d6] [c1d7 c1d8 .. c3d4] ... [c7d1 .. c8d7] c8d8
//   row 1    [c0d0 c0d1 .. c1d6] [c1d7 c1d8 .. c3d4] ... [c7d1 .. c8d7] c8d8
//    ...
//   row 8    [c0d0 c0d1 .. c1d6] [c1d7 c1d8 .. c3d4] ... [c7d1 .. c8d7] c8d8
//   added:    counts of pairs 0..15, pairs 16..31,   ...  pairs 64..79, pair 80
int find_column_single(const PuzzleState& state, int& row, int& column, int& digit) {
    for (int first_pair = 0; first_pair < 80; first_pair += 16) {
        ByteLanes counts = {};
        // The hottest loop of the engine; -O2 would not unroll it.
#pragma GCC unroll 9
        for (int r = 0; r < 9; r++)
            counts += load_lanes(&state.candidates.flags[r * 81 + first_pair]);
        const int single = first_lane_equal_to(counts, 1);
        if (single >= 0)
            return column_single_of_pair(state, first_pair + single, row, column, digit);
    }
    int last_count = 0;
    for (int r = 0; r < 9; r++) last_count += flag_at(state, r, 8, 8);
    return last_count == 1 ? column_single_of_pair(state, 80, row, column, digit) : 0;
}

int find_row_single(const PuzzleState& state, int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        const unsigned singles = digits_counted(count_row(state, r), 1);
        if (singles == 0) continue;
        row = r;
        digit = lowest_digit(singles);
        column = set_flag_among(state, r * 81 + digit, row_flags);
        return HINT_ROW_SINGLE;
    }
    return 0;
}

// The digit is the outer loop here: the lowest digit that is a box single anywhere wins,
// so all nine boxes are counted before the first box holding that digit is looked into.
int find_box_single(const PuzzleState& state, int& row, int& column, int& digit) {
    unsigned singles_in_box[9];
    unsigned singles_anywhere = 0;
    for (int box = 0; box < 9; box++) {
        singles_in_box[box] = digits_counted(count_box(state, box / 3 * 3, box % 3 * 3), 1);
        singles_anywhere |= singles_in_box[box];
    }
    if (singles_anywhere == 0) return 0;
    const int d = lowest_digit(singles_anywhere);
    int box = 0;
    while (!(singles_in_box[box] >> d & 1)) box++;
    const int top = box / 3 * 3;
    const int left = box % 3 * 3;
    const int cell = set_flag_among(state, top * 81 + left * 9 + d, box_flags);
    row = top + cell / 3;
    column = left + cell % 3;
    digit = d;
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
    if (find_column_single(state, row, column, digit) > 0) return HINT_COLUMN_SINGLE;
    if (find_row_single(state, row, column, digit) > 0) return HINT_ROW_SINGLE;
    if (find_box_single(state, row, column, digit) > 0) return HINT_BOX_SINGLE;
    if (find_only_value(state, row, column, digit) > 0) return HINT_ONLY_VALUE;
    return HINT_NONE;
}
