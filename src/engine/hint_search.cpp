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

    engine.hint_dialogue->pause();
    engine.hint_dialogue->announce_advanced();
    while (eliminate_once(engine)) {
        engine.hint_dialogue->show_report(engine.current_report);
        kind = find_single(engine, row, column, digit);
        if (kind > 0) return kind;
    }
    return HINT_NONE;
}
