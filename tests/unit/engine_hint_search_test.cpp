#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hint_search.h"
#include "grid_fixtures.h"
#include "tested_session.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> dialogue_log;

// Only the fields that the report's kind prints, shown as the user reads them.
std::string describe(const EliminationReport& r) {
    const std::string a = std::to_string(r.index_a + 1);
    const std::string b = std::to_string(r.index_b + 1);
    const std::string da = std::to_string(r.digit_a + 1);
    const std::string db = std::to_string(r.digit_b + 1);
    switch (r.kind) {
        case REPORT_COLUMNS:
            return "columns from " + a + ": " + da;
        case REPORT_ROWS:
            return "rows from " + b + ": " + da;
        case REPORT_ROW_PAIR:
            return "row " + a + " twins " + da + " " + db;
        case REPORT_COLUMN_PAIR:
            return "column " + b + " twins " + da + " " + db;
        default:
            return "box (" + a + "," + b + ") twins " + da + " " + db;
    }
}

struct ScriptedDialogue final : HintDialogue {
    void pause() override { dialogue_log.push_back("pause"); }
    void announce_advanced() override { dialogue_log.push_back("announce"); }
    void show_report(const EliminationReport& r) override {
        dialogue_log.push_back("report " + describe(r));
    }
};
ScriptedDialogue scripted;

class HintSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        dialogue_log.clear();
        saved_ = hint_dialogue;
        hint_dialogue = &scripted;
        preset_report();
    }
    void TearDown() override { hint_dialogue = saved_; }

    static Found hint() {
        Found h = {0, kSentinel, kSentinel, kSentinel};
        h.kind = find_hint(h.row, h.column, h.digit);
        return h;
    }

  private:
    HintDialogue* saved_ = nullptr;
};

const char* const kSolved =
    "234561798"
    "561798234"
    "798234561"
    "345617982"
    "617982345"
    "982345617"
    "456179823"
    "179823456"
    "823456179";

TEST_F(HintSearch, CompleteBoardIsSolvedWithoutLookingFurther) {
    fill_grid();  // flags that would give singles and eliminations if they were read
    load_board(kSolved);

    EXPECT_EQ(hint(), (Found{HINT_SOLVED, kSentinel, kSentinel, kSentinel}));
    EXPECT_THAT(dialogue_log, IsEmpty());
}

TEST_F(HintSearch, SingleIsReturnedQuietly) {
    load_board(kTwoHoles);
    derive_candidates();

    EXPECT_EQ(hint(), (Found{HINT_COLUMN_SINGLE, 7, 0, 0}));
    EXPECT_THAT(dialogue_log, IsEmpty());
}

// Every digit still possible everywhere: no single, and nothing either technique strikes.
TEST_F(HintSearch, NothingToStrikeGivesUpAfterOneAnnouncement) {
    fill_grid();
    const std::string before = grid_text(candidates);

    EXPECT_EQ(hint(), (Found{HINT_NONE, kSentinel, kSentinel, kSentinel}));
    EXPECT_THAT(dialogue_log, ElementsAre("pause", "announce"));
    EXPECT_EQ(grid_text(candidates), before);

    // Nothing is remembered: the next call announces again.
    EXPECT_EQ(hint(), (Found{HINT_NONE, kSentinel, kSentinel, kSentinel}));
    EXPECT_THAT(dialogue_log, ElementsAre("pause", "announce", "pause", "announce"));
}

// Digit 1 confined to row 2 in the box of columns 4-6 (struck from (2,9)); digit 2 with
// column 8 confined to rows 4-6 (struck from (4,9)), where (4,9) keeps only 2 and 7.
// Column 1 also holds a hidden pair 1/2 at (1,1) and (3,1), which box-line outranks.
TEST_F(HintSearch, BoxLineTwiceThenTheUncoveredSingle) {
    fill_grid();
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) flag_at(r, c, 0) = flag_at(r, c, 1) = 0;  // no 1 or 2 yet
    }
    set_digit_cells(1, {{1, 1}, {1, 9}, {2, 5}, {2, 6}, {2, 9}, {3, 1}, {3, 9}, {8, 5}, {8, 6}});
    set_digit_cells(2, {{1, 1}, {1, 9}, {3, 1}, {3, 9}, {4, 6}, {4, 8}, {4, 9}, {5, 6}, {5, 8}});
    set_cells({{4, 9, "27"}});

    EXPECT_EQ(hint(), (Found{HINT_ONLY_VALUE, 3, 8, 6}));
    EXPECT_THAT(dialogue_log, ElementsAre("pause", "announce", "report rows from 1: 1",
                                          "report columns from 7: 2"));
    EXPECT_EQ(flag_at(1, 8, 0), 0);
    EXPECT_EQ(flags_text(&flag_at(3, 8, 0)), "7");
}

// 8 and 9 can go in column 1 only at (1,1) and (5,1); 6 and 7 in column 9 only at (3,9)
// and (7,9). In the top-left box, 1 can go only at (1,1), (2,2) and (2,3). Box-line has
// nothing at first; the column-1 twins strike 1 from (1,1), which confines 1 to row 2 of
// that box, so box-line strikes row 2 elsewhere before the column-9 twins are looked at.
void carve_twins_position() {
    fill_grid();
    clear_digit_cells(8, {{2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
    clear_digit_cells(9, {{2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
    clear_digit_cells(6, {{1, 9}, {2, 9}, {4, 9}, {5, 9}, {6, 9}, {8, 9}, {9, 9}});
    clear_digit_cells(7, {{1, 9}, {2, 9}, {4, 9}, {5, 9}, {6, 9}, {8, 9}, {9, 9}});
    clear_digit_cells(1, {{1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 2}, {3, 3}});
}

TEST_F(HintSearch, BoxLineIsTriedAgainAfterEveryHiddenPair) {
    carve_twins_position();
    set_cells({{1, 1, "89"}, {5, 1, "89"}, {3, 9, "67"}, {7, 9, "67"}});
    clear_digit_cells(1, {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}});
    const std::string expected_after = grid_text(candidates);
    carve_twins_position();

    EXPECT_EQ(hint(), (Found{HINT_NONE, kSentinel, kSentinel, kSentinel}));
    EXPECT_THAT(dialogue_log, ElementsAre("pause", "announce", "report column 1 twins 8 9",
                                          "report rows from 1: 1", "report column 9 twins 6 7"));
    // The strikes of a search that gave up stay in the grid.
    EXPECT_EQ(grid_text(candidates), expected_after);
}

}  // namespace
