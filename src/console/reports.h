// Elimination reports in words, and the dialogue the hint search talks through.
#pragma once

#include "console/session.h"
#include "engine/elimination_report.h"

// Prints the report's one text, chosen by its kind, then pauses once.
void print_report(Session& session, const EliminationReport& report);

// The pause, the advanced-puzzle text and print_report on the session, for find_hint: set
// one on its session with `session.hint_dialogue = &dialogue`.
struct ConsoleDialogue : HintDialogue {
    explicit ConsoleDialogue(Session& session) : session(session) {}
    void pause() override;
    void announce_advanced() override;
    void show_report(const EliminationReport& report) override;

    Session& session;
};
