// The cells a lesson sheet marks for a puzzle's first box-line or twins step, from the
// report and the candidates just before it struck: the box and the line, where they cross;
// or the unit, and the twins' two cells.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
    // rows lose it.
    {"line_held_in_one_box",
     {0, 0, 3, 0, REPORT_ROWS},
     {{1, 2, 4}, {1, 3, 4}, {2, 1, 4}, {2, 8, 4}, {3, 5, 4}},
     joined(row_cells(0, 0, 9), box_cells(0, 0)),
     row_cells(0, 0, 3)},
    // The middle box of the middle stack holds 7 only on column 5, which also has it in
    // the top box: the column's other boxes lose it. Columns 4 and 6 hold it in two boxes
    // each, and the other boxes on two columns each, so nothing else claims anything.
    {"box_held_on_one_line",
     {3, 0, 6, 0, REPORT_COLUMNS},
     {{4, 5, 7}, {6, 5, 7}, {2, 5, 7}, {1, 4, 7}, {8, 4, 7}, {1, 6, 7}, {9, 6, 7}},
     joined(column_cells(4, 0, 9), box_cells(3, 3)),
     column_cells(4, 3, 3)},
    // Twins 2 and 9 in the bottom-right box: the cells that hold both; one that holds 2
    // alone is not theirs.
    {"twins_in_a_box",
     {6, 6, 1, 8, REPORT_BOX_PAIR},
     {{7, 7, 2}, {7, 7, 9}, {7, 7, 5}, {9, 9, 2}, {9, 9, 9}, {8, 8, 5}, {8, 9, 2}},
     box_cells(6, 6),
     cells({{6, 6}, {8, 8}})},
    {"twins_in_a_column",
     {0, 2, 0, 4, REPORT_COLUMN_PAIR},
     {{2, 3, 1}, {2, 3, 5}, {2, 3, 6}, {8, 3, 1}, {8, 3, 5}, {8, 4, 1}},
     column_cells(2, 0, 9),
     cells({{1, 2}, {7, 2}})},
};

class FirstStepMarks : public ::testing::TestWithParam<StepCase> {};

TEST_P(FirstStepMarks, AreTheBoxAndTheLineOrTheUnitAndItsTwins) {
    const StepCase& c = GetParam();
    FirstElimination first = {};
    first.report = c.report;
    for (const Placed& p : c.candidates)
        first.candidates_before.flags[(p.row - 1) * 81 + (p.column - 1) * 9 + p.digit - 1] = 1;
    bool area[81];
    bool focus[81];
    mark_first_step(first, area, focus);
    std::set<int> area_marked;
    std::set<int> focus_marked;
    for (int cell = 0; cell < 81; cell++) {
        if (area[cell]) area_marked.insert(cell);
        if (focus[cell]) focus_marked.insert(cell);
    }
    // The sheet shades the area and darkens the focus within it.
    EXPECT_EQ(area_marked, c.area);
    EXPECT_EQ(focus_marked, c.focus);
}

INSTANTIATE_TEST_SUITE_P(Every, FirstStepMarks, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FirstStepMarks, NoneWithoutAnElimination) {
    FirstElimination first = {};
    bool area[81];
    bool focus[81];
    mark_first_step(first, area, focus);
    for (int cell = 0; cell < 81; cell++) EXPECT_FALSE(area[cell] || focus[cell]) << cell;
}

}  // namespace
