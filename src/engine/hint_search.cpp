#include "engine/hint_search.h"

#include "engine/box_line.h"
#include "engine/hidden_pairs.h"

// Box-line first; hidden pairs only when box-line strikes nothing. Every success has
// struck at least one of the 729 flags, and no flag is ever set again, so this ends.
static int eliminate_once(Engine& engine) {
    return eliminate_box_line(engine) > 0 || eliminate_hidden_pairs(engine) != 0;
}

HintKind find_hint(Engine& engine, int& row, int& column, int& digit) {
    if (is_solved(engine)) return HINT_SOLVED;
    HintKind kind = find_single(engine, row, column, digit);
    if (kind > 0) return kind;

    engine.hint_dialogue->pause(engine);
    engine.hint_dialogue->announce_advanced(engine);
    while (eliminate_once(engine)) {
        engine.hint_dialogue->show_report(engine, engine.current_report);
        kind = find_single(engine, row, column, digit);
        if (kind > 0) return kind;
    }
    return HINT_NONE;
}

HintKind follow_hints(Engine& engine, void (*take_hint)(Engine& engine, HintKind kind, int row,
                                                        int column, int digit)) {
    for (;;) {
        int row = 0;
        int column = 0;
        int digit = 0;
        const HintKind kind = find_hint(engine, row, column, digit);
        if (kind == HINT_SOLVED || kind == HINT_NONE) return kind;
        take_hint(engine, kind, row, column, digit);
        place_digit(engine, row, column, digit);
    }
}
