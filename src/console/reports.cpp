/*
 * Turns an elimination report into one printed text with its numbers filled in, then waits for a
 * key; ConsoleDialogue sends the hint search's pauses, advanced-puzzle notice and reports to the
 * same session.
 */
#include "console/reports.h"

#include "console/key_prompt.h"
#include "console/output.h"

void print_report(Session& session, const EliminationReport& report) {
    // Digits are kept 0..8 and printed 1..9; e is read only by the pair texts.
    const int d = report.digit_a + 1;
    const int e = report.digit_b + 1;
    if (report.kind == REPORT_COLUMNS) {
        const int c = reported_column(report) + 1;
        // The three consecutive lines start at the reported one and are counted from 1.
        print_text(session, TEXT_REPORT_COLUMNS, c, c + 1, c + 2, d);
    } else if (report.kind == REPORT_ROWS) {
        const int r = reported_row(report) + 1;
        print_text(session, TEXT_REPORT_ROWS, r, r + 1, r + 2, d);
    } else if (report.kind == REPORT_ROW_PAIR) {
        print_text(session, TEXT_REPORT_ROW_PAIR, reported_row(report) + 1, d, e);
    } else if (report.kind == REPORT_COLUMN_PAIR) {
        print_text(session, TEXT_REPORT_COLUMN_PAIR, reported_column(report) + 1, d, e);
    } else {
        // REPORT_BOX_PAIR, and any kind no search writes.
        print_text(session, TEXT_REPORT_BOX_PAIR, reported_row(report) + 1,
                   reported_column(report) + 1, d, e);
    }
    // This pause follows every report's text, whatever its kind.
    wait_key(session);
}

void ConsoleDialogue::pause() {
    wait_key(session);
}

void ConsoleDialogue::announce_advanced() {
    print_text(session, TEXT_ADVANCED_PUZZLE);
}

void ConsoleDialogue::show_report(const EliminationReport& report) {
    print_report(session, report);
}
