#include "console/reports.h"

#include "console/key_prompt.h"
#include "console/output.h"

void print_report(Session& session, const EliminationReport& report) {
    const int a = report.index_a;
    const int b = report.index_b;
    if (report.kind == REPORT_COLUMNS) {
        print_text(session, TEXT_REPORT_COLUMNS, a + 1, a + 2, a + 3, report.digit_a + 1);
    } else if (report.kind == REPORT_ROWS) {
        print_text(session, TEXT_REPORT_ROWS, b + 1, b + 2, b + 3, report.digit_a + 1);
    } else if (report.kind == REPORT_ROW_PAIR) {
        print_text(session, TEXT_REPORT_ROW_PAIR, a + 1, report.digit_a + 1, report.digit_b + 1);
    } else if (report.kind == REPORT_COLUMN_PAIR) {
        print_text(session, TEXT_REPORT_COLUMN_PAIR, b + 1, report.digit_a + 1, report.digit_b + 1);
    } else {
        // REPORT_BOX_PAIR, and any kind no search writes.
        print_text(session, TEXT_REPORT_BOX_PAIR, a + 1, b + 1, report.digit_a + 1,
                   report.digit_b + 1);
    }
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
