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

// The console dialogue is set on sessions only: each engine it hears from is one.
static Session& session_of(Engine& engine) {
    return static_cast<Session&>(engine);
}

static void pause_session(Engine& engine) {
    wait_key(session_of(engine));
}

static void announce_advanced_puzzle(Engine& engine) {
    print_text(session_of(engine), TEXT_ADVANCED_PUZZLE);
}

static void print_session_report(Engine& engine, const EliminationReport& report) {
    print_report(session_of(engine), report);
}

const HintDialogue console_dialogue = {pause_session, announce_advanced_puzzle,
                                       print_session_report};
