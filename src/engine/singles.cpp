#include "engine/singles.h"

#include "engine/packed_flags.h"
#include "model/puzzle.h"

// Each finder counts the flags of every digit in one unit at once (packed_flags.h); a count
// of exactly one is a single, and a second look along the unit finds its one cell. The
// units are taken in the finder's scan order and the lowest digit wins within a unit, so
// the first single found is the one that counting flag by flag would find first.

static DigitCounts count_row(int row) {
    DigitCounts count;
    for (int c = 0; c < 9; c++) add_cell(count, &flag_at(row, c, 0));
    return count;
}

static DigitCounts count_box(int top, int left) {
    DigitCounts count;
    for (int r = top; r < top + 3; r++) {
        for (int c = left; c < left + 3; c++) add_cell(count, &flag_at(r, c, 0));
    }
    return count;
}

namespace {

// The cells and digits a single was counted among: rows top to top + height - 1,
// columns left to left + width - 1, digits first_digit to first_digit + digits - 1.
struct SingleScope {
    int top;
    int left;
    int height;
    int width;
    int first_digit;
    int digits;
};

}  // namespace

// Writes the cell and digit of the scope's one flag: the single counted there.
static void write_single(const SingleScope& scope, int& row, int& column, int& digit) {
    for (int r = scope.top; r < scope.top + scope.height; r++) {
        for (int c = scope.left; c < scope.left + scope.width; c++) {
            for (int d = scope.first_digit; d < scope.first_digit + scope.digits; d++) {
                if (flag_at(r, c, d) != 1) continue;
                row = r;
                column = c;
                digit = d;
                return;
            }
        }
    }
}

// The column single of pair column * 9 + digit, whose count is 1: its one cell.
static int column_single_of_pair(int pair, int& row, int& column, int& digit) {
    write_single({0, pair / 9, 9, 1, pair % 9, 1}, row, column, digit);
    return HINT_COLUMN_SINGLE;
}

// The flag of (column c, digit d) is byte c * 9 + d of every row. Adding the nine rows
// word by word counts eight (column, digit) pairs at once, in memory order, which is this
// finder's own order: columns outer, digits inner.
//
//   row 0    [c0d0 c0d1 .. c0d7] [c0d8 c1d0 .. c1d6] ... [c8d8]
//   row 1    [c0d0 c0d1 .. c0d7] [c0d8 c1d0 .. c1d6] ... [c8d8]
//    ...
//   row 8    [c0d0 c0d1 .. c0d7] [c0d8 c1d0 .. c1d6] ... [c8d8]
//   added:    counts of pairs 0..7, pairs 8..15,     ...  pair 80
int find_column_single(int& row, int& column, int& digit) {
    for (int first_pair = 0; first_pair < 80; first_pair += 8) {
        uint64_t counts = 0;
        // The hottest loop of the engine; -O2 would not unroll it.
#pragma GCC unroll 9
        for (int r = 0; r < 9; r++) counts += load_word(&candidates.flags[r * 81 + first_pair]);
        const uint64_t singles = bytes_equal_to(counts, 1);
        if (singles != 0) {
            return column_single_of_pair(first_pair + first_marked_byte(singles), row, column,
                                         digit);
        }
    }
    int last_count = 0;
    for (int r = 0; r < 9; r++) last_count += flag_at(r, 8, 8);
    return last_count == 1 ? column_single_of_pair(80, row, column, digit) : 0;
}

int find_row_single(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        const unsigned singles = digits_counted(count_row(r), 1);
        if (singles == 0) continue;
        write_single({r, 0, 1, 9, lowest_digit(singles), 1}, row, column, digit);
        return HINT_ROW_SINGLE;
    }
    return 0;
}

// The digit is the outer loop here: the lowest digit that is a box single anywhere wins,
// so all nine boxes are counted before the first box holding that digit is looked into.
int find_box_single(int& row, int& column, int& digit) {
    unsigned singles_in_box[9];
    unsigned singles_anywhere = 0;
    for (int box = 0; box < 9; box++) {
        singles_in_box[box] = digits_counted(count_box(box / 3 * 3, box % 3 * 3), 1);
        singles_anywhere |= singles_in_box[box];
    }
    if (singles_anywhere == 0) return 0;
    const int d = lowest_digit(singles_anywhere);
    int box = 0;
    while (!(singles_in_box[box] >> d & 1)) box++;
    write_single({box / 3 * 3, box % 3 * 3, 3, 3, d, 1}, row, column, digit);
    return HINT_BOX_SINGLE;
}

int find_only_value(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            if (flags_in_cell(&flag_at(r, c, 0)) != 1) continue;
            write_single({r, c, 1, 1, 0, 9}, row, column, digit);
            return HINT_ONLY_VALUE;
        }
    }
    return 0;
}

HintKind find_single(int& row, int& column, int& digit) {
    if (find_column_single(row, column, digit) > 0) return HINT_COLUMN_SINGLE;
    if (find_row_single(row, column, digit) > 0) return HINT_ROW_SINGLE;
    if (find_box_single(row, column, digit) > 0) return HINT_BOX_SINGLE;
    if (find_only_value(row, column, digit) > 0) return HINT_ONLY_VALUE;
    return HINT_NONE;
}
