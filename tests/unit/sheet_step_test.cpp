// The cells a lesson sheet marks for a puzzle's first box-line or twins step, from the
// engine's record of what the step struck: the box and the line, where they cross; or the
// unit, and the twins' two cells; and the cells that lost a candidate.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "grid_fixtures.h"
#include "sheet/sheet_puzzle.h"
#include "tested_session.h"

namespace {

struct Placed {
    int row;  // shown 1..9, as the report's texts count
    int column;
    int digit;
};

struct StepCase {
    const char* name;
    EliminationReport report;
    std::vector<Placed> candidates;  // every other flag is 0
    std::set<int> area;              // cells as row * 9 + column, counted from 0
    std::set<int> focus;
    std::set<int> struck;
};

std::set<int> cells(std::initializer_list<std::initializer_list<int>> rows_and_columns) {
    std::set<int> result;
    for (const auto& cell : rows_and_columns)
        result.insert(*cell.begin() * 9 + *(cell.begin() + 1));
    return result;
}

std::set<int> row_cells(int row, int first_column, int count) {
    std::set<int> result;
    for (int i = 0; i < count; i++) result.insert(row * 9 + first_column + i);
    return result;
}

std::set<int> column_cells(int column, int first_row, int count) {
    std::set<int> result;
    for (int i = 0; i < count; i++) result.insert((first_row + i) * 9 + column);
    return result;
}

std::set<int> box_cells(int top, int left) {
    std::set<int> result;
    for (int i = 0; i < 9; i++) result.insert((top + i / 3) * 9 + left + i % 3);
    return result;
}

std::set<int> joined(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const StepCase STEP_CASES[] = {
    // Row 1 holds 4 only in the first box, which also has it on row 2: the box's other
    // rows lose it. The third box holds it only on row 2, which claims that row in the
    // first box too, but (2,1) is gone by then: that confinement strikes nothing more.
    {"line_held_in_one_box",
     {0, 0, 3, 0, REPORT_ROWS},
     {{1, 2, 4}, {1, 3, 4}, {2, 1, 4}, {2, 8, 4}, {3, 5, 4}},
     joined(row_cells(0, 0, 9), box_cells(0, 0)),
     row_cells(0, 0, 3),
     cells({{1, 0}})},
    // The middle box of the middle stack holds 7 only on column 5, which also has it in
    // the top box: the column's other boxes lose it. Columns 4 and 6 hold it in two boxes
    // each, and the other boxes on two columns each, so nothing else claims anything.
    {"box_held_on_one_line",
     {3, 0, 6, 0, REPORT_COLUMNS},
     {{4, 5, 7}, {6, 5, 7}, {2, 5, 7}, {1, 4, 7}, {8, 4, 7}, {1, 6, 7}, {9, 6, 7}},
     joined(column_cells(4, 0, 9), box_cells(3, 3)),
     column_cells(4, 3, 3),
     cells({{1, 4}})},
    // Two confinements in one stack: column 1 holds 3 only in the top box, and column 3
    // only in the bottom box; each strikes its box's other columns.
    {"two_confinements_in_one_stack",
     {0, 0, 2, 0, REPORT_COLUMNS},
     {{1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {7, 3, 3}, {8, 2, 3}, {9, 3, 3}},
     joined(joined(column_cells(0, 0, 9), box_cells(0, 0)),
            joined(column_cells(2, 0, 9), box_cells(6, 0))),
     joined(column_cells(0, 0, 3), column_cells(2, 6, 3)),
     cells({{2, 1}, {7, 1}})},
    // Twins 2 and 9 in the bottom-right box, at (7,7) and (9,9), which lose 5 and 4; the
    // 5 and the 4 have two cells each, but not the same two.
    {"twins_in_a_box",
     {6, 6, 1, 8, REPORT_BOX_PAIR},
     {{7, 7, 2}, {7, 7, 9}, {7, 7, 5}, {9, 9, 2}, {9, 9, 9}, {9, 9, 4}, {8, 8, 5}, {8, 8, 4}},
     box_cells(6, 6),
     cells({{6, 6}, {8, 8}}),
     cells({{6, 6}, {8, 8}})},
    {"twins_in_a_column",
     {0, 2, 0, 4, REPORT_COLUMN_PAIR},
     {{2, 3, 1}, {2, 3, 5}, {2, 3, 6}, {8, 3, 1}, {8, 3, 5}, {8, 4, 1}},
     column_cells(2, 0, 9),
     cells({{1, 2}, {7, 2}}),
     cells({{1, 2}})},
};

template <typename Cell>
std::set<int> marked(const Cell (&cells)[81]) {
    std::set<int> result;
    for (int cell = 0; cell < 81; cell++) {
        if (cells[cell]) result.insert(cell);
    }
    return result;
}

// Failure messages name the case, not its bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class StepMarks : public ::testing::TestWithParam<StepCase> {};

// The engine takes the step on a grid that holds only the listed candidates; the sheet
// marks it from the engine's record.
TEST_P(StepMarks, AreTheBoxAndTheLineOrTheUnitAndItsTwinsAndTheStruckCells) {
    const StepCase& c = GetParam();
    clear_grid();
    for (const Placed& p : c.candidates) flag_at(p.row - 1, p.column - 1, p.digit - 1) = 1;
    if (c.report.kind == REPORT_ROWS) {
        ASSERT_GT(eliminate_in_band(c.report.digit_a, c.report.index_b), 0);
    } else if (c.report.kind == REPORT_COLUMNS) {
        ASSERT_GT(eliminate_in_stack(c.report.digit_a, c.report.index_a), 0);
    } else {
        ASSERT_EQ(eliminate_hidden_pairs(), 1);
        EXPECT_EQ(current_report.kind, c.report.kind);
        EXPECT_EQ(current_report.digit_a, c.report.digit_a);
        EXPECT_EQ(current_report.digit_b, c.report.digit_b);
    }
    FirstElimination first;
    keep_elimination(tested, c.report, first);
    SheetStep step;
    mark_step(first, step);
    // The sheet shades the area, darkens the focus within it and outlines the struck cells.
    EXPECT_EQ(marked(step.area), c.area);
    EXPECT_EQ(marked(step.focus), c.focus);
    EXPECT_EQ(marked(step.strikes.lost), c.struck);
    // It draws the candidates as they stood before the step, in every cell it touched: the
    // struck ones among them, and for twins the pairs' cells.
    uint16_t before[81] = {};
    for (const Placed& p : c.candidates)
        before[(p.row - 1) * 9 + p.column - 1] |= static_cast<uint16_t>(1u << (p.digit - 1));
    for (int cell = 0; cell < 81; cell++) {
        EXPECT_EQ(step.candidates[cell], before[cell]) << cell;
    }
    for (const int cell : c.struck) {
        EXPECT_TRUE(step.touched[cell]) << cell;
    }
    if (c.report.kind >= REPORT_ROW_PAIR) {
        EXPECT_EQ(marked(step.touched), c.focus);
    }
}

INSTANTIATE_TEST_SUITE_P(Every, StepMarks, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// The stars a teacher reads: by what the narration needs, the scale the sheet states.
TEST(SheetStars, FollowTheStatedScale) {
    const struct {
        bool finished;
        int hints;
        int box_line;
        int hidden_pairs;
        int stars;
    } cases[] = {
        {true, 45, 0, 0, 1}, {true, 46, 0, 0, 2}, {true, 60, 1, 0, 3},  {true, 60, 0, 1, 3},
        {true, 60, 1, 1, 4}, {true, 60, 5, 0, 4}, {false, 20, 0, 0, 5}, {false, 60, 2, 1, 5},
    };
    for (const auto& c : cases) {
        Rating rating = {};
        rating.finished = c.finished;
        rating.hints = c.hints;
        rating.box_line = c.box_line;
        rating.hidden_pairs = c.hidden_pairs;
        EXPECT_EQ(difficulty_stars(rating), c.stars)
            << c.finished << " " << c.hints << " " << c.box_line << " " << c.hidden_pairs;
    }
}
