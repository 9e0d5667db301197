#include "console/puzzle_input.h"

#include <cstdio>

#include "console/exit_status.h"
#include "console/output.h"
#include "model/puzzle_text.h"
#include "platform/platform.h"

// "masumekuri: NAME has 24 digits; a puzzle needs 81", with where the count starts when
// a "<" or ">" restarted it, and the common way of writing empty cells when "." is used.
static void report_too_few_digits(const CellReader& reader) {
    char line[1024];
    std::snprintf(line, sizeof line, "masumekuri: %s has %d digit%s%s; a puzzle needs 81%s",
                  puzzle_stream_name(), reader.cells, reader.cells == 1 ? "" : "s",
                  reader.restarted ? " after its last < or >" : "",
                  reader.saw_dot ? " (an empty cell is written 0, not .)" : "");
    write_error_line(line);
}

// Such givens are narrated all the same, but no solution can keep them both.
static void warn_about_repeated_givens() {
    Conflict conflict;
    if (!find_conflict(conflict)) return;
    char unit[64];
    if (conflict.unit == UNIT_ROW) {
        std::snprintf(unit, sizeof unit, "row %d", conflict.index + 1);
    } else if (conflict.unit == UNIT_COLUMN) {
        std::snprintf(unit, sizeof unit, "column %d", conflict.index + 1);
    } else {
        std::snprintf(unit, sizeof unit, "the box with top-left cell (%d,%d)",
                      conflict.index / 3 * 3 + 1, conflict.index % 3 * 3 + 1);
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "masumekuri: warning: %s has two %ds; the hints may end without a solution", unit,
                  conflict.digit + 1);
    write_error_line(line);
}

void read_puzzle() {
    CellReader reader;
    if (read_cells(read_puzzle_byte, reader)) {
        warn_about_repeated_givens();
        return;
    }
    print_text(TEXT_SHORT_INPUT);
    if (!puzzle_stream_failed()) report_too_few_digits(reader);
    exit_process(EXIT_SHORT_INPUT);
}
