// Solutions counted the plain way: look along the row, the column and the box of a cell for
// the digits it can take, and try in turn each way of filling the cell, or of placing a
// unit's missing digit, that has the fewest. No bit sets and no forced placements, so
// slow, and plainly right. The unit tests and the solver fuzz target hold the solver
// against it.
#pragma once

#include <algorithm>

#include "model/puzzle.h"

namespace plain {

// Whether no other cell of the row, the column or the box of `cell` holds `digit`.
inline bool fits(const Board& board, int cell, int digit) {
    const int row = cell / 9;
    const int column = cell % 9;
    for (int i = 0; i < 9; i++) {
        const int in_row = row * 9 + i;
        const int in_column = i * 9 + column;
        const int in_box = (row / 3 * 3 + i / 3) * 9 + column / 3 * 3 + i % 3;
        for (const int other : {in_row, in_column, in_box}) {
            if (other != cell && board.cells[other] == digit) return false;
        }
    }
    return true;
}

// No digit twice in a row, a column or a box.
inline bool follows_rules(const Board& board) {
    for (int cell = 0; cell < 81; cell++) {
        if (board.cells[cell] >= 0 && !fits(board, cell, board.cells[cell])) return false;
    }
    return true;
}

inline bool share_a_unit(int a, int b) {
    const bool same_box = a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3;
    return a / 9 == b / 9 || a % 9 == b % 9 || same_box;
}

// For every empty cell, the digits it may take: those that no cell sharing a unit with it
// holds, but the barred one.
struct Options {
    bool may_take[81][9];
};

inline Options options_of(const Board& board, int barred_cell, int barred_digit) {
    Options options;
    for (int cell = 0; cell < 81; cell++) {
        for (int digit = 0; digit < 9; digit++)
            options.may_take[cell][digit] = board.cells[cell] < 0;
    }
    for (int cell = 0; cell < 81; cell++) {
        if (board.cells[cell] < 0) continue;
        for (int other = 0; other < 81; other++) {
            if (share_a_unit(cell, other)) options.may_take[other][board.cells[cell]] = false;
        }
    }
    if (barred_cell >= 0) options.may_take[barred_cell][barred_digit] = false;
    return options;
}

// The cells of unit u: rows 0..8, columns 9..17, boxes 18..26.
inline int unit_cell(int u, int i) {
    const int n = u % 9;
    if (u < 9) return n * 9 + i;
    if (u < 18) return i * 9 + n;
    return (n / 3 * 3 + i / 3) * 9 + n % 3 * 3 + i % 3;
}

// Up to `limit` solutions of the board as it stands, in which `barred_cell` (or none,
// when -1) never holds `barred_digit`. Every solution puts a digit in each empty cell and
// each missing digit of a unit in one of its cells; the search branches on whichever of
// these has the fewest ways, so a cell or a digit with none ends a branch at once.
// A bound on the positions the counts take, for a caller that must not wait on the boards
// where plain backtracking explodes (the fuzzer): each position takes one, and a count
// that runs out stops with `out_of_positions` set, its result then meaning nothing.
// Negative, as the tests leave it: no bound.
inline long positions_left = -1;
inline bool out_of_positions = false;

inline int count_from(Board& board, int limit, int barred_cell, int barred_digit) {
    if (positions_left == 0) {
        out_of_positions = true;
        return 0;
    }
    if (positions_left > 0) positions_left--;
    const Options options = options_of(board, barred_cell, barred_digit);
    int ways[9];  // the branches: digits for a cell, cells for a digit
    int way_count = 10;
    int branch_cell = -1;   // the cell branched on, or -1 when it is a digit
    int branch_digit = -1;  // the digit branched on
    for (int cell = 0; cell < 81; cell++) {
        if (board.cells[cell] >= 0) continue;
        int digits[9];
        int count = 0;
        for (int digit = 0; digit < 9; digit++) {
            if (options.may_take[cell][digit]) digits[count++] = digit;
        }
        if (count < way_count) {
            way_count = count;
            branch_cell = cell;
            std::copy(digits, digits + count, ways);
        }
    }
    if (way_count == 10) return 1;  // no empty cell: a solution
    for (int u = 0; u < 27; u++) {
        for (int digit = 0; digit < 9; digit++) {
            int cells[9];
            int count = 0;
            bool placed = false;
            for (int i = 0; i < 9; i++) {
                const int cell = unit_cell(u, i);
                placed = placed || board.cells[cell] == digit;
                if (options.may_take[cell][digit]) cells[count++] = cell;
            }
            if (!placed && count < way_count) {
                way_count = count;
                branch_cell = -1;
                branch_digit = digit;
                std::copy(cells, cells + count, ways);
            }
        }
    }
    int found = 0;
    for (int i = 0; i < way_count && found < limit; i++) {
        const int cell = branch_cell >= 0 ? branch_cell : ways[i];
        board.cells[cell] = static_cast<int8_t>(branch_cell >= 0 ? ways[i] : branch_digit);
        found += count_from(board, limit - found, barred_cell, barred_digit);
        board.cells[cell] = -1;
    }
    return found;
}

inline int count_solutions(Board givens, int limit) {
    if (!follows_rules(givens)) return 0;
    return count_from(givens, limit, -1, -1);
}

inline bool has_solution_barring(Board givens, int cell, int digit) {
    if (!follows_rules(givens)) return false;
    return count_from(givens, 1, cell, digit) > 0;
}

// Whether `grid` is complete, follows the rules and keeps every given.
inline bool solves(const Board& grid, const Board& givens) {
    for (int cell = 0; cell < 81; cell++) {
        if (grid.cells[cell] < 0) return false;
        if (givens.cells[cell] >= 0 && grid.cells[cell] != givens.cells[cell]) return false;
    }
    return follows_rules(grid);
}

}  // namespace plain
