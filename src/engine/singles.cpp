#include "engine/singles.h"

#include "model/puzzle.h"

// Each finder counts the flags of one unit (or cell) and remembers where the last one
// stood; a count of exactly one is a single there. Counting stops at two: any count
// above one is passed over alike.

int find_column_single(int& row, int& column, int& digit) {
    for (int c = 0; c < 9; c++) {
        for (int d = 0; d < 9; d++) {
            int count = 0;
            int found_row = 0;
            for (int r = 0; r < 9 && count < 2; r++) {
                if (flag_at(r, c, d) == 1) count++, found_row = r;
            }
            if (count == 1) {
                row = found_row, column = c, digit = d;
                return HINT_COLUMN_SINGLE;
            }
        }
    }
    return 0;
}

int find_row_single(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int d = 0; d < 9; d++) {
            int count = 0;
            int found_column = 0;
            for (int c = 0; c < 9 && count < 2; c++) {
                if (flag_at(r, c, d) == 1) count++, found_column = c;
            }
            if (count == 1) {
                row = r, column = found_column, digit = d;
                return HINT_ROW_SINGLE;
            }
        }
    }
    return 0;
}

// The digit is the outer loop here: the lowest digit that is a box single anywhere wins.
int find_box_single(int& row, int& column, int& digit) {
    for (int d = 0; d < 9; d++) {
        for (int top = 0; top < 9; top += 3) {
            for (int left = 0; left < 9; left += 3) {
                int count = 0;
                int found_row = 0;
                int found_column = 0;
                for (int r = top; r < top + 3 && count < 2; r++) {
                    for (int c = left; c < left + 3; c++) {
                        if (flag_at(r, c, d) == 1) count++, found_row = r, found_column = c;
                    }
                }
                if (count == 1) {
                    row = found_row, column = found_column, digit = d;
                    return HINT_BOX_SINGLE;
                }
            }
        }
    }
    return 0;
}

int find_only_value(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            int count = 0;
            int found_digit = 0;
            for (int d = 0; d < 9 && count < 2; d++) {
                if (flag_at(r, c, d) == 1) count++, found_digit = d;
            }
            if (count == 1) {
                row = r, column = c, digit = found_digit;
                return HINT_ONLY_VALUE;
            }
        }
    }
    return 0;
}

HintKind find_single(int& row, int& column, int& digit) {
    int (*const finders[])(int&, int&, int&) = {find_column_single, find_row_single,
                                                find_box_single, find_only_value};
    for (auto finder : finders) {
        const int kind = finder(row, column, digit);
        if (kind > 0) return static_cast<HintKind>(kind);
    }
    return HINT_NONE;
}
