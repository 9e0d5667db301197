// The engine done the plain way, one flag at a time: the model's operations, the four
// finders, both searches and a unit's pair scan. The real engine reads many flags at once
// and skips the work that a quick look shows to be idle; the unit tests and the engine
// fuzz target hold it against this one, which must give the same results, outputs, grid,
// board and report from every position.
#pragma once

#include <cstring>

#include "engine/box_line.h"
#include "engine/elimination_report.h"
#include "engine/hidden_pairs.h"
#include "engine/singles.h"
#include "model/puzzle.h"
#include "tested_session.h"

namespace plain {

inline void derive_candidates() {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            uint8_t* flags = &flag_at(row, column, 0);
            const bool filled = cell_at(row, column) >= 0;
            for (int digit = 0; digit < 9; digit++) flags[digit] = filled ? 0 : 1;
            if (filled) continue;
            for (int i = 0; i < 9; i++) {
                const int in_column = cell_at(i, column);
                const int in_row = cell_at(row, i);
                const int in_box = cell_at(box_start(row) + i / 3, box_start(column) + i % 3);
                if (in_column >= 0) flags[in_column] = 0;
                if (in_row >= 0) flags[in_row] = 0;
                if (in_box >= 0) flags[in_box] = 0;
            }
        }
    }
}

inline void place_digit(int row, int column, int digit) {
    cell_at(row, column) = static_cast<int8_t>(digit);
    for (int d = 0; d < 9; d++) flag_at(row, column, d) = 0;
    for (int i = 0; i < 9; i++) {
        flag_at(i, column, digit) = 0;
        flag_at(row, i, digit) = 0;
        flag_at(box_start(row) + i / 3, box_start(column) + i % 3, digit) = 0;
    }
}

inline int is_solved() {
    for (int8_t cell : board.cells) {
        if (cell < 0) return 0;
    }
    return 1;
}

// The digit's flag in the cell at position p of a unit: 0..8 columns, 9..17 rows, 18..26
// boxes, each in unit order.
inline uint8_t& unit_flag(int unit, int p, int digit) {
    const int n = unit % 9;
    if (unit < 9) return flag_at(p, n, digit);
    if (unit < 18) return flag_at(n, p, digit);
    return flag_at(n / 3 * 3 + p / 3, n % 3 * 3 + p % 3, digit);
}

// The first unit of `units` (in that order) with a digit (0..8 in order) counted once.
inline bool first_unit_single(const int (&units)[9], int& found_unit, int& found_p, int& found_d) {
    for (int unit : units) {
        for (int d = 0; d < 9; d++) {
            int count = 0;
            int at = 0;
            for (int p = 0; p < 9; p++) {
                if (unit_flag(unit, p, d) == 1) count++, at = p;
            }
            if (count == 1) {
                found_unit = unit, found_p = at, found_d = d;
                return true;
            }
        }
    }
    return false;
}

inline int find_column_single(int& row, int& column, int& digit) {
    const int columns[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int unit, p, d;
    if (!first_unit_single(columns, unit, p, d)) return 0;
    row = p, column = unit, digit = d;
    return HINT_COLUMN_SINGLE;
}

inline int find_row_single(int& row, int& column, int& digit) {
    const int rows[9] = {9, 10, 11, 12, 13, 14, 15, 16, 17};
    int unit, p, d;
    if (!first_unit_single(rows, unit, p, d)) return 0;
    row = unit - 9, column = p, digit = d;
    return HINT_ROW_SINGLE;
}

// The digit is the outer loop here.
inline int find_box_single(int& row, int& column, int& digit) {
    for (int d = 0; d < 9; d++) {
        for (int box = 0; box < 9; box++) {
            int count = 0;
            int at = 0;
            for (int p = 0; p < 9; p++) {
                if (unit_flag(18 + box, p, d) == 1) count++, at = p;
            }
            if (count == 1) {
                row = box / 3 * 3 + at / 3, column = box % 3 * 3 + at % 3, digit = d;
                return HINT_BOX_SINGLE;
            }
        }
    }
    return 0;
}

inline int find_only_value(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            int count = 0;
            int at = 0;
            for (int d = 0; d < 9; d++) {
                if (flag_at(r, c, d) == 1) count++, at = d;
            }
            if (count == 1) {
                row = r, column = c, digit = at;
                return HINT_ONLY_VALUE;
            }
        }
    }
    return 0;
}

// Every stack and band is tried, in order, with the engine's own procedures.
inline int eliminate_box_line() {
    for (int digit = 0; digit < 9; digit++) {
        current_report.digit_a = static_cast<int8_t>(digit);
        current_report.kind = REPORT_COLUMNS;
        for (int first_column = 0; first_column < 9; first_column += 3) {
            current_report.index_a = static_cast<int8_t>(first_column);
            if (::eliminate_in_stack(digit, first_column) > 0) return 1;
        }
        current_report.kind = REPORT_ROWS;
        for (int first_row = 0; first_row < 9; first_row += 3) {
            current_report.index_b = static_cast<int8_t>(first_row);
            if (::eliminate_in_band(digit, first_row) > 0) return 1;
        }
    }
    return 0;
}

inline int eliminate_unit_pairs(const UnitCells& unit) {
    int count[9] = {};
    for (int p = 0; p < 9; p++) {
        for (int d = 0; d < 9; d++) count[d] += unit.cell[p][d];
    }
    int struck = 0;
    for (int a = 0; a < 8; a++) {
        if (count[a] != 2) continue;
        for (int b = a + 1; b < 9; b++) {
            if (count[b] != 2) continue;
            for (int p = 0; p < 8; p++) {
                uint8_t* first = unit.cell[p];
                if (first[a] != 1 || first[b] != 1) continue;
                for (int q = p + 1; q < 9; q++) {
                    uint8_t* second = unit.cell[q];
                    if (second[a] != 1 || second[b] != 1) continue;
                    current_report.digit_a = static_cast<int8_t>(a);
                    current_report.digit_b = static_cast<int8_t>(b);
                    for (int k = 0; k < 9; k++) {
                        if (k == a || k == b) continue;
                        if (first[k] == 1) first[k] = 0, struck++;
                        if (second[k] == 1) second[k] = 0, struck++;
                    }
                }
            }
        }
    }
    return struck;
}

inline UnitCells unit_cells(int unit) {
    const int n = unit % 9;
    if (unit < 9) return column_cells(n);
    if (unit < 18) return row_cells(n);
    return box_cells(n / 3 * 3, n % 3 * 3);
}

inline int eliminate_hidden_pairs() {
    for (int unit = 0; unit < 27; unit++) {
        if (plain::eliminate_unit_pairs(unit_cells(unit)) == 0) continue;
        const int n = unit % 9;
        if (unit < 9) {
            current_report.kind = REPORT_COLUMN_PAIR;
            current_report.index_b = static_cast<int8_t>(n);
        } else if (unit < 18) {
            current_report.kind = REPORT_ROW_PAIR;
            current_report.index_a = static_cast<int8_t>(n);
        } else {
            current_report.kind = REPORT_BOX_PAIR;
            current_report.index_a = static_cast<int8_t>(n / 3 * 3);
            current_report.index_b = static_cast<int8_t>(n % 3 * 3);
        }
        return 1;
    }
    return 0;
}

}  // namespace plain

// --- Running an operation both ways from one position.

// Everything an operation can change, and what it returned.
struct Outcome {
    int result;
    int row, column, digit;  // the outputs, preset to kPresetOutput
    Board board;
    CandidateGrid grid;
    EliminationReport report;
};

// Preset values that no operation writes, so that every output and report field written
// shows.
const int kPresetOutput = 42;
const EliminationReport kPresetReport = {61, 62, 63, 64, static_cast<ReportKind>(65)};

// `call` takes the three outputs (row, column, digit) and returns the operation's result.
template <typename Call>
Outcome run_from(const Board& start_board, const CandidateGrid& start_grid, Call call) {
    board = start_board;
    candidates = start_grid;
    current_report = kPresetReport;
    Outcome outcome = {};
    outcome.row = outcome.column = outcome.digit = kPresetOutput;
    outcome.result = call(outcome.row, outcome.column, outcome.digit);
    outcome.board = board;
    outcome.grid = candidates;
    outcome.report = current_report;
    return outcome;
}

inline bool same_outcome(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.row == b.row && a.column == b.column && a.digit == b.digit &&
           std::memcmp(&a.board, &b.board, sizeof a.board) == 0 &&
           std::memcmp(&a.grid, &b.grid, sizeof a.grid) == 0 &&
           std::memcmp(&a.report, &b.report, sizeof a.report) == 0;
}

// --- The operations, in pairs: the engine's and the plain one.

typedef int (*Operation)(int& row, int& column, int& digit);

struct OperationPair {
    const char* name;
    Operation engine;
    Operation plain;
};

namespace as_operation {

inline int derive_every_cell(int&, int&, int&) {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) derive_cell_candidates(row, column);
    }
    return 0;
}
inline int derive_all(int&, int&, int&) {
    derive_candidates();
    return 0;
}
inline int derive_all_plainly(int&, int&, int&) {
    plain::derive_candidates();
    return 0;
}
inline int solved(int&, int&, int&) {
    return is_solved();
}
inline int solved_plainly(int&, int&, int&) {
    return plain::is_solved();
}
inline int box_line(int&, int&, int&) {
    return eliminate_box_line();
}
inline int box_line_plainly(int&, int&, int&) {
    return plain::eliminate_box_line();
}
inline int hidden_pairs(int&, int&, int&) {
    return eliminate_hidden_pairs();
}
inline int hidden_pairs_plainly(int&, int&, int&) {
    return plain::eliminate_hidden_pairs();
}

}  // namespace as_operation

// What reads or rewrites the whole board or grid; place_digit and the unit scans take
// arguments of their own.
const OperationPair kModelOperations[] = {
    {"derive_cell_candidates on every cell", as_operation::derive_every_cell,
     as_operation::derive_all_plainly},
    {"derive_candidates", as_operation::derive_all, as_operation::derive_all_plainly},
    {"is_solved", as_operation::solved, as_operation::solved_plainly},
};

const OperationPair kEngineOperations[] = {
    {"find_column_single", find_column_single, plain::find_column_single},
    {"find_row_single", find_row_single, plain::find_row_single},
    {"find_box_single", find_box_single, plain::find_box_single},
    {"find_only_value", find_only_value, plain::find_only_value},
    {"eliminate_box_line", as_operation::box_line, as_operation::box_line_plainly},
    {"eliminate_hidden_pairs", as_operation::hidden_pairs, as_operation::hidden_pairs_plainly},
};
