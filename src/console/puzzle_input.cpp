#include "console/puzzle_input.h"

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "console/output.h"
#include "model/puzzle_text.h"
#include "platform/platform.h"

// "masumekuri: NAME has 24 digits; a puzzle needs 81", with where the count starts when
// a "<" or ">" restarted it, and the common way of writing empty cells when "." is used.
// Each a whole sentence, as a translation needs it.
static void report_too_few_digits(const CellReader& reader) {
    const char* name = puzzle_stream_name();
    const int count = reader.cells;
    if (reader.restarted && reader.saw_dot) {
        // TRANSLATORS: %s is the puzzle file's name (or "standard input"), %d the digits
        // it holds; < and > start the puzzle over, . is what many collections write for
        // an empty cell.
        report(P_("%s has %d digit after its last < or >; a puzzle needs 81"
                  " (an empty cell is written 0, not .)",
                  "%s has %d digits after its last < or >; a puzzle needs 81"
                  " (an empty cell is written 0, not .)",
                  count),
               name, count);
    } else if (reader.restarted) {
        report(P_("%s has %d digit after its last < or >; a puzzle needs 81",
                  "%s has %d digits after its last < or >; a puzzle needs 81", count),
               name, count);
    } else if (reader.saw_dot) {
        report(P_("%s has %d digit; a puzzle needs 81 (an empty cell is written 0, not .)",
                  "%s has %d digits; a puzzle needs 81 (an empty cell is written 0, not .)", count),
               name, count);
    } else {
        report(
            P_("%s has %d digit; a puzzle needs 81", "%s has %d digits; a puzzle needs 81", count),
            name, count);
    }
}

// Such givens are narrated all the same, but no solution can keep them both.
static void warn_about_repeated_givens(const Board& givens) {
    Conflict conflict;
    if (!find_conflict(givens, conflict)) return;
    const int digit = conflict.digit + 1;
    if (conflict.unit == UNIT_ROW) {
        report(_("warning: row %d has two %ds; the hints may end without a solution"),
               conflict.index + 1, digit);
    } else if (conflict.unit == UNIT_COLUMN) {
        report(_("warning: column %d has two %ds; the hints may end without a solution"),
               conflict.index + 1, digit);
    } else {
        report(_("warning: the box with top-left cell (%d,%d) has two %ds;"
                 " the hints may end without a solution"),
               conflict.index / 3 * 3 + 1, conflict.index % 3 * 3 + 1, digit);
    }
}

void read_puzzle(Session& session) {
    CellReader reader;
    if (read_cells(read_puzzle_byte, reader, session.board)) {
        warn_about_repeated_givens(session.board);
        return;
    }
    print_text(session, TEXT_SHORT_INPUT);
    if (!puzzle_stream_failed()) report_too_few_digits(reader);
    flush_output();
    end_open_line_on_terminal();
    exit_process(EXIT_RUN_FAILED);
}
