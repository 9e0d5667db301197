// The record in which the eliminations describe their last success.
#pragma once

#include <cstdint>

enum ReportKind : int8_t {
    REPORT_COLUMNS = 1,      // box-line within a stack of three columns
    REPORT_ROWS = 2,         // box-line within a band of three rows
    REPORT_ROW_PAIR = 3,     // hidden pair in one row
    REPORT_COLUMN_PAIR = 4,  // hidden pair in one column
    REPORT_BOX_PAIR = 5,     // hidden pair in one box
};

// Each kind reads only its own fields; the others keep what an earlier search left.
//   REPORT_COLUMNS      index_a = first column of the stack, digit_a = digit
//   REPORT_ROWS         index_b = first row of the band,     digit_a = digit
//   REPORT_ROW_PAIR     index_a = row,                       digit_a < digit_b
//   REPORT_COLUMN_PAIR  index_b = column,                    digit_a < digit_b
//   REPORT_BOX_PAIR     index_a = top row, index_b = left column, digit_a < digit_b
struct EliminationReport {
    int8_t index_a;
    int8_t index_b;
    int8_t digit_a;
    int8_t digit_b;
    ReportKind kind;
};

// A box-line confinement: the digit's candidates on `line` all lie in `box`, or those in
// `box` all lie on `line`; it goes from the rest of the other. `line` is a column in a
// stack, a row in a band (0..8); `box` counts 0..8 in reading order. `held` says which of
// the three cells where they cross hold the digit, bit k for the k-th from the top or the
// left.
struct Confinement {
    int8_t line;
    int8_t box;
    uint8_t held;
};

// Beside the report, what the last successful elimination did: every cell that lost a
// candidate, each box-line confinement that took one away, and for twins the pair's two
// cells (the report's two digits stand only there in the unit).
struct StrikeRecord {
    bool struck[81];  // row * 9 + column
    int flags_struck;
    int confinement_count;
    Confinement confinements[6];  // three lines and three boxes of a stack or band at most
    int8_t pair_cells[2];         // row * 9 + column
};
