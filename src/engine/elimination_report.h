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
// left. `struck_cells` are the cells this confinement took the digit from; one that struck
// nothing is not recorded.
struct Confinement {
    int8_t line;
    int8_t box;
    uint8_t held;
    uint8_t struck_count;
    int8_t struck_cells[6];  // row * 9 + column; two segments of three cells at most
};

// One pair of twins that struck: its two digits stand in the unit only in its two cells,
// so every other candidate goes from them. `lost[k]` has bit d when digit d went from
// cells[k].
struct TwinPair {
    int8_t cells[2];   // row * 9 + column
    int8_t digits[2];  // the lower first
    uint16_t lost[2];
};

// Beside the report, what the last successful elimination did: every candidate struck,
// cell by cell, and each confinement or pair of twins that struck, with its own strikes.
// The report names one pair of the unit (the last the scan met, which need not have struck);
// the record keeps every pair apart, so that no pair is said to strike what another did.
//
// A unit holds at most four pairs that strike: a pair that strikes leaves its two cells
// holding its two digits alone, so no later pair of the scan shares a cell with it.
struct StrikeRecord {
    uint16_t lost[81];  // row * 9 + column: bit d when digit d went from the cell
    int flags_struck;
    int confinement_count;
    Confinement confinements[6];  // three lines and three boxes of a stack or band at most
    int pair_count;               // in the order the scan found them
    TwinPair pairs[4];
};
