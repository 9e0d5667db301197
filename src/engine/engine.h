// The engine's state for one puzzle: its position, the report of its last elimination and
// the dialogue its hint search talks through. Every finder, elimination and search takes
// the engine (or its position) it works on, so engines side by side never meet.
#pragma once

#include "engine/elimination_report.h"
#include "model/puzzle.h"

// What the search shows the user while it works. The console hands in the real dialogue;
// the rating counts, and tests and fuzzing run the search with a scripted or silent one.
// Each dialogue holds what it works on (its session, its rating), so nothing is cast.
struct HintDialogue {
    virtual void pause() = 0;                                       // one pause at the key prompt
    virtual void announce_advanced() = 0;                           // "advanced puzzle" text
    virtual void show_report(const EliminationReport& report) = 0;  // then a pause

  protected:
    ~HintDialogue() = default;
};

struct SilentDialogue final : HintDialogue {
    void pause() override {}
    void announce_advanced() override {}
    void show_report(const EliminationReport&) override {}
};
inline SilentDialogue silent_dialogue;

// Start one with `Engine engine;`, fill engine.board, then derive_candidates(engine).
struct Engine : PuzzleState {
    EliminationReport current_report = {};
    StrikeRecord current_strikes = {};  // beside the report: what the elimination struck
    HintDialogue* hint_dialogue = &silent_dialogue;  // never null
};
