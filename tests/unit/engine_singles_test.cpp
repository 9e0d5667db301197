#include <gtest/gtest.h>

#include <string>

#include "engine/singles.h"
#include "grid_fixtures.h"
#include "tested_session.h"

namespace {

// A finder run on the tested position.
template <typename Result>
Found run(Result (*finder)(const PuzzleState&, int&, int&, int&)) {
    Found found = {0, kSentinel, kSentinel, kSentinel};
    found.kind = finder(tested, found.row, found.column, found.digit);
    return found;
}

Found run_find_single() {
    return run(find_single);
}

TEST(SingleFinders, TwoHolesWorkedExample) {
    load_board(kTwoHoles);
    derive_candidates();

    EXPECT_EQ(run(find_column_single), (Found{HINT_COLUMN_SINGLE, 7, 0, 0}));
    EXPECT_EQ(run(find_row_single), (Found{HINT_ROW_SINGLE, 0, 7, 8}));
    EXPECT_EQ(run(find_box_single), (Found{HINT_BOX_SINGLE, 7, 0, 0}));
    EXPECT_EQ(run(find_only_value), (Found{HINT_ONLY_VALUE, 0, 7, 8}));
    EXPECT_EQ(run_find_single(), (Found{HINT_COLUMN_SINGLE, 7, 0, 0}));
}

TEST(SingleFinders, NoFlagsLeavesOutputsUntouched) {
    load_board(kTwoHoles);
    derive_candidates();
    place_digit(0, 7, 8);
    place_digit(7, 0, 0);
    const Found nothing = {0, kSentinel, kSentinel, kSentinel};

    EXPECT_EQ(run(find_column_single), nothing);
    EXPECT_EQ(run(find_row_single), nothing);
    EXPECT_EQ(run(find_box_single), nothing);
    EXPECT_EQ(run(find_only_value), nothing);
    EXPECT_EQ(run_find_single(), (Found{HINT_NONE, kSentinel, kSentinel, kSentinel}));
}

// Positions carved out of a grid where every digit is still possible everywhere (which
// on its own holds no single of any kind). Each row of the table lists what every finder
// reports alone and what find_single makes of it.
struct PrecedenceCase {
    const char* name;
    void (*carve)();
    Found column;
    Found row;
    Found box;
    Found only;
    Found single;
};

constexpr Found kNone = {0, kSentinel, kSentinel, kSentinel};

const PrecedenceCase kPrecedence[] = {
    {"nothing", [] {}, kNone, kNone, kNone, kNone, {HINT_NONE, kSentinel, kSentinel, kSentinel}},
    {"only_value_alone",
     // (1,1) can only take 1; every unit still has 1 in several cells.
     [] {
         set_cells({{1, 1, "1"}});
     },
     kNone,
     kNone,
     kNone,
     {HINT_ONLY_VALUE, 0, 0, 0},
     {HINT_ONLY_VALUE, 0, 0, 0}},
    {"box_before_only_value",
     // (1,9) can only take 8, earlier in reading order than the box single: 1 has one
     // place, (2,2), in the top-left box, but several in its row and column.
     [] {
         set_cells({{1, 9, "8"}});
         clear_digit_cells(1, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}});
     },
     kNone,
     kNone,
     {HINT_BOX_SINGLE, 1, 1, 0},
     {HINT_ONLY_VALUE, 0, 8, 7},
     {HINT_BOX_SINGLE, 1, 1, 0}},
    {"box_single_lowest_digit_first",
     // 9 in the top-left box and 2 in the bottom-right box: the digit decides, not the box.
     [] {
         clear_digit_cells(9, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}});
         clear_digit_cells(2, {{7, 7}, {7, 8}, {7, 9}, {8, 7}, {8, 8}, {8, 9}, {9, 7}, {9, 8}});
     },
     kNone,
     kNone,
     {HINT_BOX_SINGLE, 8, 8, 1},
     kNone,
     {HINT_BOX_SINGLE, 8, 8, 1}},
    {"row_before_box",
     // 5 has one place in row 1, at (1,6); a lower digit, 1, is a box single at (5,5).
     [] {
         clear_digit_cells(5, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 7}, {1, 8}, {1, 9}});
         clear_digit_cells(1, {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 5}, {6, 6}});
     },
     kNone,
     {HINT_ROW_SINGLE, 0, 5, 4},
     {HINT_BOX_SINGLE, 4, 4, 0},
     kNone,
     {HINT_ROW_SINGLE, 0, 5, 4}},
    {"row_single_lowest_row_then_digit",
     // Row 3 has singles for 7 and 4; row 8 has one for 1. Row 3 and its lower digit win.
     [] {
         clear_digit_cells(7, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {3, 8}});
         clear_digit_cells(4, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}});
         clear_digit_cells(1, {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 6}, {8, 7}, {8, 8}, {8, 9}});
     },
     kNone,
     {HINT_ROW_SINGLE, 2, 0, 3},
     kNone,
     kNone,
     {HINT_ROW_SINGLE, 2, 0, 3}},
    {"column_before_row",
     // 9 has one place in column 9, at (6,9); 1 has one place in row 1, at (1,4).
     [] {
         clear_digit_cells(9, {{1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {7, 9}, {8, 9}, {9, 9}});
         clear_digit_cells(1, {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}});
     },
     {HINT_COLUMN_SINGLE, 5, 8, 8},
     {HINT_ROW_SINGLE, 0, 3, 0},
     kNone,
     kNone,
     {HINT_COLUMN_SINGLE, 5, 8, 8}},
    {"column_single_lowest_column_then_digit",
     // Column 2 has singles for 6 and 3; column 1 has none; column 5 has one for 1.
     [] {
         clear_digit_cells(6, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}});
         clear_digit_cells(3, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {8, 2}, {9, 2}});
         clear_digit_cells(1, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}});
     },
     {HINT_COLUMN_SINGLE, 6, 1, 2},
     kNone,
     kNone,
     kNone,
     {HINT_COLUMN_SINGLE, 6, 1, 2}},
};

// Failure messages name the case, not its bytes.
void PrintTo(const PrecedenceCase& c, std::ostream* out) {
    *out << c.name;
}

class SinglePrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(SinglePrecedence, EachFinderAndFindSingle) {
    const PrecedenceCase& c = GetParam();
    fill_grid();
    c.carve();
    const std::string before = grid_text(candidates);

    EXPECT_EQ(run(find_column_single), c.column);
    EXPECT_EQ(run(find_row_single), c.row);
    EXPECT_EQ(run(find_box_single), c.box);
    EXPECT_EQ(run(find_only_value), c.only);
    EXPECT_EQ(run_find_single(), c.single);
    EXPECT_EQ(grid_text(candidates), before) << "finders must not change the grid";
}

INSTANTIATE_TEST_SUITE_P(Cases, SinglePrecedence, ::testing::ValuesIn(kPrecedence),
                         [](const auto& info) { return std::string(info.param.name); });

// A unit where a digit has no place at all, and a cell without candidates, are passed
// over: the finders go on to the next real single.
TEST(SingleFinders, EmptyUnitsAndCellsArePassedOver) {
    fill_grid();
    clear_digit_cells(1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
    set_cells({{1, 2, ""}, {2, 3, "4"}});

    EXPECT_EQ(run(find_only_value), (Found{HINT_ONLY_VALUE, 1, 2, 3}));
    EXPECT_EQ(run_find_single(), (Found{HINT_ONLY_VALUE, 1, 2, 3}));
}

}  // namespace
