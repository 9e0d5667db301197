#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/box_line.h"
#include "grid_fixtures.h"
#include "tested_session.h"

namespace {

// The shown cells of one digit.
struct DigitCells {
    int digit;
    std::vector<ShownCell> cells;
};

enum Call { BOX_LINE, IN_STACK, IN_BAND };

struct Report {
    int index_a;
    int index_b;
    int digit_a;
    int digit_b;
    int kind;
};

constexpr int U = kUntouched;

// One call and what it must leave behind: its result, the whole grid and the whole report.
struct Step {
    Call call;
    int digit;       // IN_STACK, IN_BAND: stored digit 0..8
    int first_line;  // IN_STACK, IN_BAND: first column or row
    int result;
    std::vector<DigitCells> after;
    Report report;
};

struct BoxLineCase {
    const char* name;
    std::vector<DigitCells> before;
    std::vector<Step> steps;
};

std::string grid_of(const std::vector<DigitCells>& digits) {
    CandidateGrid grid = {};
    for (const DigitCells& d : digits) {
        for (const ShownCell& cell : d.cells) {
            grid.flags[(cell.row - 1) * 81 + (cell.column - 1) * 9 + d.digit - 1] = 1;
        }
    }
    return grid_text(grid);
}

// Digit 1 at (1,1) (1,9) (3,1) (3,9) (4,6) (4,8) (4,9) (5,6) (5,8): column 8 lies only in
// rows 4-6, so (4,9) goes; the top-right box, holding 1 only in column 9, strikes it again.
const std::vector<ShownCell> kStack = {{1, 1}, {1, 9}, {3, 1}, {3, 9}, {4, 6},
                                       {4, 8}, {4, 9}, {5, 6}, {5, 8}};
const std::vector<ShownCell> kStackAfter = {{1, 1}, {1, 9}, {3, 1}, {3, 9},
                                            {4, 6}, {4, 8}, {5, 6}, {5, 8}};

// Row 9 lies only in columns 7-9, so (8,8) goes.
const std::vector<ShownCell> kBand = {{3, 4}, {3, 5}, {4, 8}, {4, 9}, {8, 4},
                                      {8, 5}, {8, 8}, {9, 8}, {9, 9}};
const std::vector<ShownCell> kBandAfter = {{3, 4}, {3, 5}, {4, 8}, {4, 9},
                                           {8, 4}, {8, 5}, {9, 8}, {9, 9}};

// The box of rows 1-3, columns 4-6 holds the digit only in row 2, so (2,9) goes.
const std::vector<ShownCell> kBoxTest = {{1, 1}, {1, 9}, {2, 5}, {2, 6}, {2, 9},
                                         {3, 1}, {3, 9}, {8, 5}, {8, 6}};
const std::vector<ShownCell> kBoxTestAfter = {{1, 1}, {1, 9}, {2, 5}, {2, 6},
                                              {3, 1}, {3, 9}, {8, 5}, {8, 6}};

const BoxLineCase kCases[] = {
    {"stack_line_test_stack_by_stack",
     {{1, kStack}},
     {
         {IN_STACK, 0, 0, 0, {{1, kStack}}, {U, U, U, U, 0}},
         {IN_STACK, 0, 3, 0, {{1, kStack}}, {U, U, U, U, 0}},
         {IN_STACK, 0, 6, 2, {{1, kStackAfter}}, {U, U, U, U, 0}},
     }},
    {"stack_line_test",
     {{1, kStack}},
     {{BOX_LINE, 0, 0, 1, {{1, kStackAfter}}, {6, U, 0, U, REPORT_COLUMNS}}}},
    {"band_line_test_band_by_band",
     {{1, kBand}},
     {
         {IN_STACK, 0, 0, 0, {{1, kBand}}, {U, U, U, U, 0}},
         {IN_STACK, 0, 3, 0, {{1, kBand}}, {U, U, U, U, 0}},
         {IN_STACK, 0, 6, 0, {{1, kBand}}, {U, U, U, U, 0}},
         {IN_BAND, 0, 0, 0, {{1, kBand}}, {U, U, U, U, 0}},
         {IN_BAND, 0, 3, 0, {{1, kBand}}, {U, U, U, U, 0}},
         {IN_BAND, 0, 6, 2, {{1, kBandAfter}}, {U, U, U, U, 0}},
     }},
    // The stack search leaves its last stack in index_a.
    {"band_line_test",
     {{1, kBand}},
     {{BOX_LINE, 0, 0, 1, {{1, kBandAfter}}, {6, 6, 0, U, REPORT_ROWS}}}},
    {"box_test_alone",
     {{1, kBoxTest}},
     {
         {IN_BAND, 0, 0, 1, {{1, kBoxTestAfter}}, {U, U, U, U, 0}},
         {BOX_LINE, 0, 0, 0, {{1, kBoxTestAfter}}, {6, 6, 8, U, REPORT_ROWS}},
     }},
    {"box_test_search",
     {{1, kBoxTest}},
     {{BOX_LINE, 0, 0, 1, {{1, kBoxTestAfter}}, {6, 0, 0, U, REPORT_ROWS}}}},
    // All six places of digit 1 come before digit 2, whatever the orientation.
    {"digits_before_orientation",
     {{1, kBoxTest}, {2, kStack}},
     {
         {BOX_LINE, 0, 0, 1, {{1, kBoxTestAfter}, {2, kStack}}, {6, 0, 0, U, REPORT_ROWS}},
         {BOX_LINE, 0, 0, 1, {{1, kBoxTestAfter}, {2, kStackAfter}}, {6, 6, 1, U, REPORT_COLUMNS}},
     }},
    // Counts are taken once: the box of columns 4-6 still counts its flag in row 2 after the
    // first strike removed it, and so strikes row 2 in columns 1-3 too.
    {"starting_counts_stay_in_force",
     {{1, {{2, 2}, {2, 3}, {2, 4}}}, {1, {{7, 1}, {8, 5}}}},
     {{IN_BAND, 0, 0, 2, {{1, {{7, 1}, {8, 5}}}}, {U, U, U, U, 0}}}},
    {"no_flags", {}, {{BOX_LINE, 0, 0, 0, {}, {6, 6, 8, U, REPORT_ROWS}}}},
};

// Failure messages name the case, not its bytes.
void PrintTo(const BoxLineCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxLine : public ::testing::TestWithParam<BoxLineCase> {};

TEST_P(BoxLine, Steps) {
    const BoxLineCase& c = GetParam();
    clear_grid();
    for (const DigitCells& d : c.before) {
        for (const ShownCell& cell : d.cells) set_digit_cells(d.digit, {cell});
    }
    preset_report();

    int n = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        int result = -1;
        switch (step.call) {
            case BOX_LINE:
                result = eliminate_box_line();
                break;
            case IN_STACK:
                result = eliminate_in_stack(step.digit, step.first_line);
                break;
            case IN_BAND:
                result = eliminate_in_band(step.digit, step.first_line);
                break;
        }
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(grid_text(candidates), grid_of(step.after));
        EXPECT_EQ(current_report.index_a, step.report.index_a);
        EXPECT_EQ(current_report.index_b, step.report.index_b);
        EXPECT_EQ(current_report.digit_a, step.report.digit_a);
        EXPECT_EQ(current_report.digit_b, step.report.digit_b);
        EXPECT_EQ(current_report.kind, step.report.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
