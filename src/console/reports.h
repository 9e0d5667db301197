// Elimination reports in words, and the dialogue the hint search talks through.
#pragma once

#include "console/session.h"
#include "engine/elimination_report.h"

// Prints the report's one text, chosen by its kind, then pauses once.
void print_report(Session& session, const EliminationReport& report);

// The pause, the advanced-puzzle text and print_report, for find_hint; for the engine of a
// Session only.
extern const HintDialogue console_dialogue;
