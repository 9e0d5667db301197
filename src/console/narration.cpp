#include "console/narration.h"

#include "cli/exit_status.h"
#include "console/key_prompt.h"
#include "console/output.h"
#include "console/puzzle_input.h"
#include "console/views.h"
#include "engine/hint_search.h"
#include "platform/platform.h"

namespace {

// One stage of a hint: a text and its numbers, already counted from 1.
struct Stage {
    TextId text;
    int values[4];
};

}  // namespace

// Three stages with a pause before the second and the third.
static void narrate_stages(Session& session, const Stage (&stages)[3]) {
    for (int i = 0; i < 3; i++) {
        if (i > 0) wait_key(session);
        const Stage& s = stages[i];
        print_text(session, s.text, s.values[0], s.values[1], s.values[2], s.values[3]);
    }
}

// The turn's pause, then a single (kind 1..4) in its three stages.
static void narrate_hint(Engine& engine, HintKind kind, int row, int column, int digit) {
    Session& session = static_cast<Session&>(engine);  // narrate_hints hands in its session
    if (session.hint_observer != nullptr) session.hint_observer(session, kind, row, column, digit);
    wait_key(session);
    const int r = row + 1;
    const int c = column + 1;
    const int d = digit + 1;
    switch (kind) {
        case HINT_COLUMN_SINGLE:
            narrate_stages(session, {{TEXT_LOOK_AT_COLUMN_FIRST, {c}},
                                     {TEXT_LOOK_AT_NUMBER, {d}},
                                     {TEXT_COLUMN_SINGLE_CELL, {c, r, c, d}}});
            break;
        case HINT_ROW_SINGLE:
            narrate_stages(session, {{TEXT_LOOK_AT_ROW_FIRST, {r}},
                                     {TEXT_LOOK_AT_NUMBER, {d}},
                                     {TEXT_ROW_SINGLE_CELL, {r, r, c, d}}});
            break;
        case HINT_BOX_SINGLE:
            narrate_stages(session,
                           {{TEXT_LOOK_AT_BOX_FIRST, {box_start(row) + 1, box_start(column) + 1}},
                            {TEXT_LOOK_AT_NUMBER, {d}},
                            {TEXT_BOX_SINGLE_CELL, {r, c, d}}});
            break;
        default:  // HINT_ONLY_VALUE
            narrate_stages(session, {{TEXT_LOOK_AT_ROW_FIRST, {r}},
                                     {TEXT_LOOK_AT_COLUMN, {c}},
                                     {TEXT_ONLY_VALUE_CELL, {r, c, d}}});
            break;
    }
}

void narrate_hints(Session& session) {
    const HintKind ending = follow_hints(session, narrate_hint);
    // The same pause as before a hint, then the ending.
    wait_key(session);
    print_text(session, ending == HINT_SOLVED ? TEXT_SOLVED : TEXT_GIVE_UP);
    print_text(session, TEXT_CURRENT_POSITION);
    show_board(session);
    session.key_source();  // one last key, also in automatic mode; any key ends the run
    exit_process(EXIT_NARRATION_END);
}

void coach_puzzle(Session& session) {
    print_text(session, TEXT_BANNER);
    read_puzzle(session);
    derive_candidates(session);
    print_text(session, TEXT_INITIAL_STATE);
    show_board(session);
    narrate_hints(session);
}
