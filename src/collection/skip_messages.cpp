#include "collection/skip_messages.h"

#include "platform/messages.h"

static SkippedInput& input_of(void* context) {
    return *static_cast<SkippedInput*>(context);
}

void skip_short_line(void* context, uint64_t line, int cells) {
    SkippedInput& input = input_of(context);
    input.count++;
    // TRANSLATORS: FILE:LINE: and the cells the line holds.
    write_message(_("%s:%llu: only %d of 81 cells; line skipped"), input.source, wide(line), cells);
}

void skip_short_rows(void* context, uint64_t first_line, int rows) {
    SkippedInput& input = input_of(context);
    input.count++;
    // TRANSLATORS: FILE:LINE: of the grid's first row, and the rows it had.
    write_message(_("%s:%llu: only %d of 9 rows; grid skipped"), input.source, wide(first_line),
                  rows);
}

void skip_unlisted_problems(void* context, uint64_t count, uint64_t first_line,
                            uint64_t last_line) {
    SkippedInput& input = input_of(context);
    input.count += count;
    write_message(P_("%s:%llu-%llu: %llu more short line or grid, not listed one by one (the"
                     " input cannot be read twice); skipped",
                     "%s:%llu-%llu: %llu more short lines and grids, not listed one by one (the"
                     " input cannot be read twice); skipped",
                     count),
                  input.source, wide(first_line), wide(last_line), wide(count));
}

void skip_short_coach_grid(void* context, const CellReader& grid) {
    SkippedInput& input = input_of(context);
    input.count++;
    if (grid.saw_dot) {
        write_message(P_("%s:1: no line holds 81 cells and no grid has nine rows, and read as the"
                         " coach reads it the input holds only %d cell; skipped (read that way"
                         " only 0 is an empty cell, . is not)",
                         "%s:1: no line holds 81 cells and no grid has nine rows, and read as the"
                         " coach reads it the input holds only %d cells; skipped (read that way"
                         " only 0 is an empty cell, . is not)",
                         grid.cells),
                      input.source, grid.cells);
    } else {
        write_message(P_("%s:1: no line holds 81 cells and no grid has nine rows, and read as the"
                         " coach reads it the input holds only %d cell; skipped",
                         "%s:1: no line holds 81 cells and no grid has nine rows, and read as the"
                         " coach reads it the input holds only %d cells; skipped",
                         grid.cells),
                      input.source, grid.cells);
    }
}
