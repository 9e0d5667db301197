#include <gtest/gtest.h>

#include <cstring>

#include "model/puzzle.h"
#include "tested_session.h"

namespace {

// A solved grid, row by row.
const char* const SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

void load(const char* digits) {
    for (int i = 0; i < 81; i++) board.cells[i] = static_cast<int8_t>(digits[i] - '1');
}

int flags_set() {
    int count = 0;
    for (uint8_t flag : candidates.flags) count += flag;
    return count;
}

TEST(Model, FullBoardHasNoCandidatesAndIsSolved) {
    std::memset(&candidates, 1, sizeof candidates);
    load(SOLUTION);
    derive_candidates();
    EXPECT_EQ(flags_set(), 0);
    EXPECT_EQ(is_solved(), 1);
}

TEST(Model, EmptyBoardHasEveryCandidate) {
    std::memset(&board, -1, sizeof board);
    derive_candidates();
    EXPECT_EQ(flags_set(), 729);
    EXPECT_EQ(is_solved(), 0);
}

TEST(Model, EmptyCellWhoseUnitsHoldAllNineDigitsHasNoCandidate) {
    std::memset(&board, -1, sizeof board);
    for (int column = 1; column < 9; column++) cell_at(0, column) = static_cast<int8_t>(column);
    cell_at(1, 1) = 0;  // the digit 1, in the box of (0,0)
    derive_candidates();
    for (int digit = 0; digit < 9; digit++) EXPECT_EQ(flag_at(0, 0, digit), 0) << digit;
    // Peers lose only the digits of their own units.
    EXPECT_EQ(flag_at(2, 0, 2), 0);  // the 3 at (0,2) shares the box
    EXPECT_EQ(flag_at(2, 0, 8), 1);  // the 9 at (0,8) shares nothing with (2,0)
    EXPECT_EQ(flag_at(2, 8, 8), 0);  // but shares the box with (2,8)
    EXPECT_EQ(is_solved(), 0);
}

TEST(Model, PlaceDigitStrikesItsDigitFromRowColumnAndBoxOnly) {
    std::memset(&board, -1, sizeof board);
    derive_candidates();
    flag_at(8, 8, 2) = 0;  // struck earlier by an elimination; must stay struck
    CandidateGrid before = candidates;

    place_digit(4, 4, 6);

    EXPECT_EQ(cell_at(4, 4), 6);
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            for (int digit = 0; digit < 9; digit++) {
                const bool same_cell = row == 4 && column == 4;
                const bool peer = row == 4 || column == 4 || (row / 3 == 1 && column / 3 == 1);
                const int expected = same_cell || (peer && digit == 6)
                                         ? 0
                                         : before.flags[row * 81 + column * 9 + digit];
                ASSERT_EQ(flag_at(row, column, digit), expected)
                    << row << "," << column << "," << digit;
            }
        }
    }
    EXPECT_EQ(flag_at(8, 8, 2), 0);
}

TEST(Model, RepeatedGivensClearTheirDigitOnceAndAFullBoardCountsAsSolved) {
    std::memset(&board, -1, sizeof board);
    cell_at(0, 0) = 2;
    cell_at(0, 5) = 2;  // the digit 3 twice in row 0
    derive_candidates();
    for (int column = 0; column < 9; column++) {
        if (cell_at(0, column) < 0) {
            EXPECT_EQ(flag_at(0, column, 2), 0) << column;
        }
    }
    EXPECT_EQ(flag_at(1, 8, 2), 1);

    std::memset(&board, 2, sizeof board);  // nine 3s in every unit
    EXPECT_EQ(is_solved(), 1);
}

// Repeated givens, and which one is named first: rows, then columns, then boxes.
TEST(Model, FindConflictNamesTheFirstRepeatedGiven) {
    const struct {
        const char* name;
        int cell_a, cell_b;  // both get digit 4 (shown 5) on an otherwise empty board
        UnitKind unit;
        int index;
    } cases[] = {
        {"row", 9 * 3 + 1, 9 * 3 + 7, UNIT_ROW, 3},
        {"column", 9 * 1 + 6, 9 * 8 + 6, UNIT_COLUMN, 6},
        {"box", 9 * 6 + 3, 9 * 8 + 5, UNIT_BOX, 7},
    };
    for (const auto& c : cases) {
        std::memset(&board, -1, sizeof board);
        board.cells[c.cell_a] = board.cells[c.cell_b] = 4;
        Conflict conflict = {};
        ASSERT_EQ(find_conflict(conflict), 1) << c.name;
        EXPECT_EQ(conflict.unit, c.unit) << c.name;
        EXPECT_EQ(conflict.index, c.index) << c.name;
        EXPECT_EQ(conflict.digit, 4) << c.name;
    }
    // A column repeat and a later row repeat: the row is named.
    std::memset(&board, -1, sizeof board);
    board.cells[0] = board.cells[9 * 5] = 2;
    board.cells[9 * 8 + 0] = board.cells[9 * 8 + 8] = 7;
    Conflict conflict = {};
    ASSERT_EQ(find_conflict(conflict), 1);
    EXPECT_EQ(conflict.unit, UNIT_ROW);
    EXPECT_EQ(conflict.index, 8);
    EXPECT_EQ(conflict.digit, 7);
}

TEST(Model, FindConflictLeavesAValidBoardAlone) {
    load(SOLUTION);
    Conflict conflict = {UNIT_BOX, 42, 42};
    EXPECT_EQ(find_conflict(conflict), 0);
    EXPECT_EQ(conflict.index, 42);
}

}  // namespace
