// Small builders for engine test positions. Cells and digits are written as the user
// sees them, 1..9, so a fixture reads like a position on paper.
#pragma once

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>

#include "engine/elimination_report.h"
#include "model/puzzle.h"
#include "tested_session.h"

struct ShownCell {
    int row;
    int column;
};

// One cell and its candidates, e.g. {4, 9, "27"}.
struct ShownCandidates {
    int row;
    int column;
    const char* digits;
};

// What a finder or the hint search reported: its result and its three outputs.
struct Found {
    int kind;
    int row;
    int column;
    int digit;
};

inline bool operator==(const Found& a, const Found& b) {
    return a.kind == b.kind && a.row == b.row && a.column == b.column && a.digit == b.digit;
}

inline std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << "kind " << f.kind << " at (" << f.row << "," << f.column << ") digit " << f.digit;
}

// Preset into the outputs, to show that a search left them untouched.
constexpr int kSentinel = 42;

// A solved grid with two holes: (1,8) misses a 9 and (8,1) misses a 1. Each hole is a
// single of all four kinds at once, so only the scan orders decide what is reported.
inline const char* const kTwoHoles =
    "234561708"
    "561798234"
    "798234561"
    "345617982"
    "617982345"
    "982345617"
    "456179823"
    "079823456"
    "823456179";

// Empty board, no candidate anywhere.
inline void clear_grid() {
    std::memset(board.cells, -1, sizeof board.cells);
    std::memset(candidates.flags, 0, sizeof candidates.flags);
}

// Empty board, every digit possible in every cell.
inline void fill_grid() {
    std::memset(board.cells, -1, sizeof board.cells);
    std::memset(candidates.flags, 1, sizeof candidates.flags);
}

inline void set_digit_cells(int shown_digit, std::initializer_list<ShownCell> cells) {
    for (const ShownCell& cell : cells) flag_at(cell.row - 1, cell.column - 1, shown_digit - 1) = 1;
}

inline void clear_digit_cells(int shown_digit, std::initializer_list<ShownCell> cells) {
    for (const ShownCell& cell : cells) flag_at(cell.row - 1, cell.column - 1, shown_digit - 1) = 0;
}

// Replaces the candidates of the listed cells.
inline void set_cells(std::initializer_list<ShownCandidates> cells) {
    for (const ShownCandidates& cell : cells) {
        for (int d = 0; d < 9; d++) flag_at(cell.row - 1, cell.column - 1, d) = 0;
        for (const char* p = cell.digits; *p; p++)
            flag_at(cell.row - 1, cell.column - 1, *p - '1') = 1;
    }
}

// Nine flags of one cell from a string of shown digits: "345" -> 3, 4 and 5 possible.
inline void set_flags(uint8_t* flags, const char* digits) {
    for (int d = 0; d < 9; d++) flags[d] = 0;
    for (const char* p = digits; *p; p++) flags[*p - '1'] = 1;
}

inline std::string flags_text(const uint8_t* flags) {
    std::string text;
    for (int d = 0; d < 9; d++) {
        if (flags[d]) text += static_cast<char>('1' + d);
    }
    return text;
}

// Every cell that holds a candidate, as "(row,column):digits" in reading order; two grids
// compare equal exactly when their texts do, and a mismatch shows where.
inline std::string grid_text(const CandidateGrid& grid) {
    std::string text;
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            const std::string digits = flags_text(&grid.flags[r * 81 + c * 9]);
            if (digits.empty()) continue;
            text += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + "):" + digits + " ";
        }
    }
    return text;
}

// Board from 81 digits in reading order, '0' for an empty cell; other bytes are skipped.
inline void load_board(const char* digits) {
    int n = 0;
    for (const char* p = digits; *p && n < 81; p++) {
        if (*p >= '0' && *p <= '9') board.cells[n++] = static_cast<int8_t>(*p - '1');
    }
}

// A report value that no search writes, to see which fields a search left alone.
constexpr int8_t kUntouched = 77;

inline void preset_report() {
    current_report = {kUntouched, kUntouched, kUntouched, kUntouched, static_cast<ReportKind>(0)};
}
