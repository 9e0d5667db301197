// The engine's state for one puzzle: its position, the report of its last elimination and
// the dialogue its hint search talks through. Every finder, elimination and search takes
// the engine (or its position) it works on, so engines side by side never meet.
#pragma once

#include "engine/elimination_report.h"
#include "model/puzzle.h"

struct Engine;

// What the search shows the user while it works. The console hands in the real dialogue;
// the rating counts, and tests and fuzzing run the search with a scripted or silent one.
// Each function gets the engine the dialogue is set on.
struct HintDialogue {
    void (*pause)(Engine& engine);              // one pause at the key prompt
    void (*announce_advanced)(Engine& engine);  // "advanced puzzle" text
    void (*show_report)(Engine& engine, const EliminationReport& report);  // then a pause
};

inline void stay_silent(Engine&) {}
inline void skip_report(Engine&, const EliminationReport&) {}
inline constexpr HintDialogue silent_dialogue = {stay_silent, stay_silent, skip_report};

// Start one with `Engine engine;`, fill engine.board, then derive_candidates(engine).
struct Engine : PuzzleState {
    EliminationReport current_report = {};
    StrikeRecord current_strikes = {};  // beside the report: what the elimination struck
    const HintDialogue* hint_dialogue = &silent_dialogue;  // never null
};
