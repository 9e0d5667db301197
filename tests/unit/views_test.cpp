#include "console/views.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace {

using Views = ConsoleTest;

const char* const PUZZLE =
    "400090100"
    "020000000"
    "000000000"
    "000000000"
    "000050000"
    "000000000"
    "000000000"
    "000000000"
    "000000008";

TEST_F(Views, BoardIsNineRowsInThreeBlocks) {
    load(PUZZLE);
    show_board();
    EXPECT_EQ(captured(),
              "\n"
              "  4 0 0  0 9 0  1 0 0\n"
              "  0 2 0  0 0 0  0 0 0\n"
              "  0 0 0  0 0 0  0 0 0\n"
              "\n"
              "  0 0 0  0 0 0  0 0 0\n"
              "  0 0 0  0 5 0  0 0 0\n"
              "  0 0 0  0 0 0  0 0 0\n"
              "\n"
              "  0 0 0  0 0 0  0 0 0\n"
              "  0 0 0  0 0 0  0 0 0\n"
              "  0 0 0  0 0 0  0 0 8\n");
}

// Every digit shows as itself, in every column of a full board.
TEST_F(Views, FullBoardShowsEveryDigit) {
    load("534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    show_board();
    EXPECT_EQ(captured(),
              "\n"
              "  5 3 4  6 7 8  9 1 2\n"
              "  6 7 2  1 9 5  3 4 8\n"
              "  1 9 8  3 4 2  5 6 7\n"
              "\n"
              "  8 5 9  7 6 1  4 2 3\n"
              "  4 2 6  8 5 3  7 9 1\n"
              "  7 1 3  9 2 4  8 5 6\n"
              "\n"
              "  9 6 1  5 3 7  2 8 4\n"
              "  2 8 7  4 1 9  6 3 5\n"
              "  3 4 5  2 8 6  1 7 9\n");
}

// The first row of the worked example: {3,5}, none, {1,2,6,7,8,9}, {4}, none, none,
// {1,2,3,5,7,8,9}, {2}, none.
TEST_F(Views, CandidateFieldsPadToSixAndLongerOnesRunOn) {
    const char* const first_row[9] = {"35", "", "126789", "4", "", "", "1235789", "2", ""};
    for (int column = 0; column < 9; column++) {
        for (const char* d = first_row[column]; *d; d++) flag_at(0, column, *d - '1') = 1;
    }
    for (int column = 0; column < 9; column++) flag_at(8, column, 0) = 1;
    for (int digit = 0; digit < 9; digit++) flag_at(8, 8, digit) = 1;
    show_candidates();

    const std::string dashes = " -     -     -      -     -     -      -     -     -     \n";
    EXPECT_EQ(captured(), sjis("\n<<<入る可能性のある数字の一覧表>>>") +
                              "\n"
                              " 35    -     126789 4     -     -      12357892     -     \n" +
                              dashes + dashes + "\n" + dashes + dashes + dashes + "\n" + dashes +
                              dashes +
                              " 1     1     1      1     1     1      1     1     123456789\n");
}

TEST_F(Views, NothingLimitsALine) {
    load(std::string(81, '0').c_str());
    show_candidates();
    const std::string nine = "123456789";
    const std::string row =
        " " + nine + nine + nine + " " + nine + nine + nine + " " + nine + nine + nine;
    ASSERT_EQ(row.size(), 84u);
    const std::string block = "\n" + row + "\n" + row + "\n" + row + "\n";
    EXPECT_EQ(captured(), sjis("\n<<<入る可能性のある数字の一覧表>>>") + block + block + block);
}

TEST_F(Views, AfterStartUpFilledCellsShowADash) {
    load(PUZZLE);
    show_candidates();
    const std::string table = captured();
    // Row 1 of the table: 4, 9 and 1 are given; 2 stands in the first box, 8 in column 9.
    const std::size_t first_row = sjis("\n<<<入る可能性のある数字の一覧表>>>\n").size();
    const std::string line = table.substr(first_row, table.find('\n', first_row) - first_row);
    EXPECT_EQ(line, " -     35678 35678  235678-     235678 -     23567823567 ");
}

}  // namespace
