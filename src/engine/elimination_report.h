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
