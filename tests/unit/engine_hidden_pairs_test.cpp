/*
 * Checks the hidden-pair eliminations against hand-built candidates: eliminate_unit_pairs on a
 * single unit of nine flag arrays, then eliminate_hidden_pairs on the shared candidate grid across
 * repeated calls. Each expectation covers the return value, every cell's remaining candidates and
 * every field of current_report. preset_report runs before each search, so a field the search must
 * leave alone can be checked against kUntouched. Cases write digits as the user reads them, 1 to
 * 9; reports hold them as stored, 0 to 8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/hidden_pairs.h"
#include "grid_fixtures.h"
#include "tested_session.h"

namespace {

// A unit as its nine cells' candidates, in unit order.
struct Unit {
    // Candidate digits of each cell as text, '1' to '9'; a cell with no candidates is written as
    // an empty string.
    const char* cells[9];
};

struct UnitCase {
    const char* name;
    Unit before;
    Unit after;
    // Flags struck, counted over all cells: in the first case "12389" loses 3 and "1279" loses 2,
    // giving 5.
    int result;
    int digit_a;  // shown digit, or kUntouched when the scan must not write it
    int digit_b;
};

constexpr int U = kUntouched;

// Where pairs on different digits are found, the later pair's digits end up in the report. A pair
// that is already bare still counts as found, with a result of 0. Counts are taken before any
// strike, so a pair that striking uncovers waits for the next scan.
const UnitCase kUnitCases[] = {
    {"pair_with_other_candidates",
     {{"345", "3456", "12389", "4567", "5678", "1279", "3489", "6789", "3459"}},
     {{"345", "3456", "12", "4567", "5678", "12", "3489", "6789", "3459"}},
     5,
     1,
     2},
    {"pair_already_bare_is_written_again",
     {{"345", "3456", "12", "4567", "5678", "12", "3489", "6789", "3459"}},
     {{"345", "3456", "12", "4567", "5678", "12", "3489", "6789", "3459"}},
     0,
     1,
     2},
    {"two_digits_in_two_cells_each_but_not_the_same",
     {{"1345", "12356", "2389", "4567", "5678", "79", "3489", "6789", "3459"}},
     {{"1345", "12356", "2389", "4567", "5678", "79", "3489", "6789", "3459"}},
     0,
     U,
     U},
    {"second_digit_in_three_cells",
     {{"1245", "1256", "2389", "4567", "5678", "3479", "3489", "6789", "3459"}},
     {{"1245", "1256", "2389", "4567", "5678", "3479", "3489", "6789", "3459"}},
     0,
     U,
     U},
    {"pair_with_others_then_bare_pair",
     {{"12345", "1256", "89", "4567", "4567", "89", "347", "3567", "3457"}},
     {{"12", "12", "89", "4567", "4567", "89", "347", "3567", "3457"}},
     5,
     8,
     9},
    {"both_pairs_with_other_candidates",
     {{"12345", "1256", "389", "4567", "4567", "789", "347", "3567", "3457"}},
     {{"12", "12", "89", "4567", "4567", "89", "347", "3567", "3457"}},
     7,
     8,
     9},
    {"bare_pair_then_pair_with_others",
     {{"12", "12", "389", "4567", "4567", "789", "3467", "3567", "3457"}},
     {{"12", "12", "89", "4567", "4567", "89", "3467", "3567", "3457"}},
     2,
     8,
     9},
    {"pair_in_first_and_last_cell",
     {{"1589", "1234", "1256", "3456", "3467", "1567", "2347", "2356", "1789"}},
     {{"89", "1234", "1256", "3456", "3467", "1567", "2347", "2356", "89"}},
     4,
     8,
     9},
    {"pair_in_the_last_two_cells",
     {{"1234", "1235", "1246", "2345", "34567", "4567", "1567", "12389", "34589"}},
     {{"1234", "1235", "1246", "2345", "34567", "4567", "1567", "89", "89"}},
     6,
     8,
     9},
    {"counts_taken_before_striking",
     {{"1246", "1256", "3456", "4567", "3679", "3679", "3789", "3789", "6789"}},
     {{"12", "12", "3456", "4567", "3679", "3679", "3789", "3789", "6789"}},
     4,
     1,
     2},
    {"pair_uncovered_by_the_previous_scan",
     {{"12", "12", "3456", "4567", "3679", "3679", "3789", "3789", "6789"}},
     {{"12", "12", "45", "45", "3679", "3679", "3789", "3789", "6789"}},
     4,
     4,
     5},
    {"three_digits_in_the_same_two_cells",
     {{"12345", "12356", "4567", "4567", "5678", "4679", "4789", "56789", "456789"}},
     {{"12", "12", "4567", "4567", "5678", "4679", "4789", "56789", "456789"}},
     6,
     1,
     2},
    {"all_cells_filled",
     {{"", "", "", "", "", "", "", "", ""}},
     {{"", "", "", "", "", "", "", "", ""}},
     0,
     U,
     U},
};

// Failure messages name the case, not its bytes.
void PrintTo(const UnitCase& c, std::ostream* out) {
    *out << c.name;
}

class UnitPairs : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitPairs, ScanOfOneUnit) {
    const UnitCase& c = GetParam();
    uint8_t cells[9][9];
    // unit.cell points each position at the test's own flag array, so the scan strikes flags that
    // the checks below then read back.
    UnitCells unit;
    for (int p = 0; p < 9; p++) {
        set_flags(cells[p], c.before.cells[p]);
        unit.cell[p] = cells[p];
        unit.number[p] = static_cast<int8_t>(p);
    }
    preset_report();

    EXPECT_EQ(eliminate_unit_pairs(unit), c.result);
    for (int p = 0; p < 9; p++) {
        EXPECT_EQ(flags_text(cells[p]), c.after.cells[p]) << "cell " << p + 1;
    }
    // Shown digits become stored ones, 8 turning into 7, while kUntouched passes through
    // unchanged.
    const int shown_a = c.digit_a == U ? U : c.digit_a - 1;
    const int shown_b = c.digit_b == U ? U : c.digit_b - 1;
    EXPECT_EQ(current_report.digit_a, shown_a);
    EXPECT_EQ(current_report.digit_b, shown_b);
    // A single-unit scan writes only digits: the indices stay as preset and the kind stays 0.
    EXPECT_EQ(current_report.index_a, U);
    EXPECT_EQ(current_report.index_b, U);
    EXPECT_EQ(current_report.kind, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitPairs, ::testing::ValuesIn(kUnitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole-grid searches. Only the cells listed hold candidates; a lone cell in a row or
// column gives each of its digits a count of 1 there, which pairs with nothing.

struct Report {
    int index_a;
    int index_b;
    int digit_a;  // stored 0..8
    int digit_b;
    int kind;
};

// All five fields are compared, so a search that writes a field it should leave alone fails here.
void expect_report(const Report& r) {
    EXPECT_EQ(current_report.index_a, r.index_a);
    EXPECT_EQ(current_report.index_b, r.index_b);
    EXPECT_EQ(current_report.digit_a, r.digit_a);
    EXPECT_EQ(current_report.digit_b, r.digit_b);
    EXPECT_EQ(current_report.kind, r.kind);
}

// Besides returning the text, this leaves the shared grid holding exactly these cells, which
// BarePairsStrikeNothing uses as its starting position; the other tests clear the grid again
// before setting their own.
std::string grid_with(std::initializer_list<ShownCandidates> cells) {
    clear_grid();
    set_cells(cells);
    return grid_text(candidates);
}

TEST(HiddenPairSearch, ColumnsComeBeforeRows) {
    // 1 and 2 only at (4,9) and (6,9) in column 9; 6 and 7 only at (1,1) and (1,5) in row 1.
    const std::string after_column =
        grid_with({{4, 9, "12"}, {6, 9, "12"}, {1, 1, "678"}, {1, 5, "67"}});
    const std::string after_row =
        grid_with({{4, 9, "12"}, {6, 9, "12"}, {1, 1, "67"}, {1, 5, "67"}});
    // The expected texts are built first because grid_with overwrites the shared grid; only then
    // is the starting position laid down.
    clear_grid();
    set_cells({{4, 9, "129"}, {6, 9, "1245"}, {1, 1, "678"}, {1, 5, "67"}});
    preset_report();

    // Column 9 is scanned before row 1, so the first call strikes 9 from (4,9) and 4 and 5 from
    // (6,9); three flags go, yet the result is 1, not 3.
    EXPECT_EQ(eliminate_hidden_pairs(), 1);
    EXPECT_EQ(grid_text(candidates), after_column);
    // The column pair puts the stored column, 8, in index_b and leaves index_a untouched.
    expect_report({U, 8, 0, 1, REPORT_COLUMN_PAIR});

    EXPECT_EQ(eliminate_hidden_pairs(), 1);
    EXPECT_EQ(grid_text(candidates), after_row);
    // The row pair puts the stored row, 0, in index_a, and index_b is expected to stay at 8.
    expect_report({0, 8, 5, 6, REPORT_ROW_PAIR});

    // With both pairs now bare, nothing is struck and the result falls to 0.
    EXPECT_EQ(eliminate_hidden_pairs(), 0);
    EXPECT_EQ(grid_text(candidates), after_row);
}

TEST(HiddenPairSearch, BoxesInReadingOrderAndOnlyTheFirst) {
    // Box (1,7): 3 and 4 only at (1,7) and (1,8); row 1 has them at (1,2) as well.
    // Box (4,1): 5 and 6 only at (5,1) and (6,1); column 1 has them at (9,1) as well.
    const std::string first = grid_with(
        {{1, 2, "34"}, {1, 7, "34"}, {1, 8, "34"}, {5, 1, "56"}, {6, 1, "5679"}, {9, 1, "56"}});
    const std::string second = grid_with(
        {{1, 2, "34"}, {1, 7, "34"}, {1, 8, "34"}, {5, 1, "56"}, {6, 1, "56"}, {9, 1, "56"}});
    clear_grid();
    set_cells(
        {{1, 2, "34"}, {1, 7, "134"}, {1, 8, "348"}, {5, 1, "56"}, {6, 1, "5679"}, {9, 1, "56"}});
    preset_report();

    // Both boxes hold a pair at the start, but one call handles only the first box in reading
    // order, (1,7) before (4,1); (6,1) keeps 7 and 9 until the second call.
    EXPECT_EQ(eliminate_hidden_pairs(), 1);
    EXPECT_EQ(grid_text(candidates), first);
    // index_a and index_b give the box's first row and column as stored: 0 and 6 for rows 1-3,
    // columns 7-9, with digits 3 and 4 stored as 2 and 3.
    expect_report({0, 6, 2, 3, REPORT_BOX_PAIR});

    EXPECT_EQ(eliminate_hidden_pairs(), 1);
    EXPECT_EQ(grid_text(candidates), second);
    expect_report({3, 0, 4, 5, REPORT_BOX_PAIR});
}

TEST(HiddenPairSearch, BarePairsStrikeNothing) {
    const std::string before = grid_with({{1, 3, "89"},
                                          {7, 3, "89"},
                                          {5, 2, "14"},
                                          {5, 8, "14"},
                                          {4, 4, "37"},
                                          {6, 6, "37"},
                                          {9, 9, "2"}});
    preset_report();

    // Bare pairs in a column, a row and a box, plus a lone cell, give nothing to strike, so the
    // result is 0 and the report's kind and indices stay as preset.
    EXPECT_EQ(eliminate_hidden_pairs(), 0);
    EXPECT_EQ(grid_text(candidates), before);
    EXPECT_EQ(current_report.kind, 0);
    EXPECT_EQ(current_report.index_a, U);
    EXPECT_EQ(current_report.index_b, U);
}

}  // namespace
