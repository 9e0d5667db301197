// The next step for the current position: solved, a single, or nothing.
#pragma once

#include "engine/elimination_report.h"
#include "engine/singles.h"

// What the search shows the user while it works. The console hands in the real
// dialogue; tests and fuzzing run the search with a scripted or silent one.
struct HintDialogue {
    void (*pause)();                                       // one pause at the key prompt
    void (*announce_advanced)();                           // "advanced puzzle" text
    void (*show_report)(const EliminationReport& report);  // the report, then a pause
};

// Never null; starts out silent.
extern const HintDialogue* hint_dialogue;

HintKind find_hint(int& row, int& column, int& digit);

// The narration's loop, for the coach and for the rating alike: finds each hint and, once
// `take_hint` has been called with it, places its digit; hint after hint until the puzzle
// is complete or no hint is left. Returns that ending, HINT_SOLVED or HINT_NONE.
// `take_hint` is where the user of the loop narrates the hint, or counts it.
HintKind follow_hints(void (*take_hint)(HintKind kind, int row, int column, int digit));
