#include "engine/hint_search.h"

#include "engine/box_line.h"
#include "engine/hidden_pairs.h"
#include "model/puzzle.h"

static void stay_silent() {}
static void skip_report(const EliminationReport&) {}
static const HintDialogue silent_dialogue = {stay_silent, stay_silent, skip_report};

const HintDialogue* hint_dialogue = &silent_dialogue;

// Box-line first; hidden pairs only when box-line strikes nothing. Every success has
// struck at least one of the 729 flags, and no flag is ever set again, so this ends.
static int eliminate_once() {
    return eliminate_box_line() > 0 || eliminate_hidden_pairs() != 0;
}

HintKind find_hint(int& row, int& column, int& digit) {
    if (is_solved()) return HINT_SOLVED;
    HintKind kind = find_single(row, column, digit);
    if (kind > 0) return kind;

    hint_dialogue->pause();
    hint_dialogue->announce_advanced();
    while (eliminate_once()) {
        hint_dialogue->show_report(current_report);
        kind = find_single(row, column, digit);
        if (kind > 0) return kind;
    }
    return HINT_NONE;
}

HintKind follow_hints(void (*take_hint)(HintKind kind, int row, int column, int digit)) {
    for (;;) {
        int row = 0;
        int column = 0;
        int digit = 0;
        const HintKind kind = find_hint(row, column, digit);
        if (kind == HINT_SOLVED || kind == HINT_NONE) return kind;
        take_hint(kind, row, column, digit);
        place_digit(row, column, digit);
    }
}
