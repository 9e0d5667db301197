/*
 * Checks that print_report turns each kind of elimination report into its expected text and then
 * reads one key, except when last_key is 'A', where nothing is read; it also checks the console
 * dialogue's pause and its advanced-puzzle announcement.
 */
#include "console/reports.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace {

using Reports = ConsoleTest;

struct ReportCase {
    EliminationReport report;
    // Written in UTF-8 and compared after sjis conversion.
    const char* utf8;
};

// The fields a kind does not use hold values that must not show.
const ReportCase CASES[] = {
    {{3, 7, 4, 8, REPORT_COLUMNS}, "\n縦4,5,6列で、数字 5 の入る可能性を修正します"},
    {{6, 6, 0, 8, REPORT_ROWS}, "\n横7,8,9行で、数字 1 の入る可能性を修正します"},
    {{0, 5, 2, 7, REPORT_ROW_PAIR}, "\n横1行目に、3 と 8 の双子があります"},
    {{4, 8, 0, 1, REPORT_COLUMN_PAIR}, "\n縦9列目に、1 と 2 の双子があります"},
    {{6, 3, 4, 6, REPORT_BOX_PAIR}, "\n小領域(7,4)に、5 と 7 の双子があります"},
};

TEST_F(Reports, EachKindPrintsItsTextThenPausesOnce) {
    for (const ReportCase& c : CASES) {
        // Reset for each case, so output and key counts cover only this report.
        captured().clear();
        keys_read = 0;
        script({' '});
        print_report(c.report);
        EXPECT_EQ(captured(), sjis(c.utf8));
        EXPECT_EQ(keys_read, 1);
    }
}

TEST_F(Reports, InAutomaticModeTheTextIsPrintedWithoutAPause) {
    last_key = 'A';
    print_report(CASES[0].report);
    EXPECT_EQ(captured(), sjis(CASES[0].utf8));
    EXPECT_EQ(keys_read, 0);
}

TEST_F(Reports, TheConsoleDialogueAnnouncesAndPauses) {
    script({'x'});
    dialogue.pause();
    // Reads no key: the single read counted below is the pause's.
    dialogue.announce_advanced();
    EXPECT_EQ(keys_read, 1);
    EXPECT_EQ(captured(), sjis("\n\n＜＜上級問題です＞＞"));
}

}  // namespace
