// Elimination reports in words, and the dialogue the hint search talks through.
#pragma once

#include "engine/elimination_report.h"
#include "engine/hint_search.h"

// Prints the report's one text, chosen by its kind, then pauses once.
void print_report(const EliminationReport& report);

// The pause, the advanced-puzzle text and print_report, for find_hint.
extern const HintDialogue console_dialogue;
