// Everything masumekuri-gen says, in one place: the usage and the help on standard output
// or standard error, and the lines on standard error.
#pragma once

#include <cinttypes>

#define GEN_USAGE                                                                     \
    "usage: masumekuri-gen [--count N] [--needs singles|box-line|hidden-pairs|any]\n" \
    "                      [--symmetry half-turn|none] [--seed N] [--dots]\n"

static const char USAGE_TEXT[] = GEN_USAGE "See masumekuri-gen --help.\n";

static const char HELP_TEXT[] = GEN_USAGE
    "Writes N Sudoku puzzles (default 1), one a line: 81 digits, 0 for an empty cell.\n"
    "Each has exactly one solution, no given can be taken away without a second one\n"
    "appearing, and the coach masumekuri finishes it with what --needs asks for:\n"
    "  singles       hidden and naked singles only\n"
    "  box-line      at least one box-line elimination, and no hidden pair\n"
    "  hidden-pairs  at least one hidden pair\n"
    "  any           the coach finishes it (the default)\n"
    "--symmetry half-turn (the default) keeps the givens symmetric under a half turn of\n"
    "the grid. --seed N makes the same puzzles again, on any computer; without it the\n"
    "summary on standard error names the seed used. --dots writes . for an empty cell.\n"
    "--help and --version answer and end. See masumekuri-gen(6).\n";

static const char VERSION_TEXT[] = "masumekuri-gen " MASUMEKURI_VERSION "\n";

// What is wrong with the arguments: one line, followed by the usage.
static const char UNKNOWN_OPTION[] = "masumekuri-gen: unknown option %s";
static const char UNEXPECTED_ARGUMENT[] = "masumekuri-gen: unexpected argument %s";
static const char MISSING_VALUE[] = "masumekuri-gen: a value must follow %s";
static const char UNWANTED_VALUE[] = "masumekuri-gen: %s takes no value";
static const char BAD_NUMBER[] =
    "masumekuri-gen: %s takes a whole number from 0 to 18446744073709551615, not \"%s\"";
static const char BAD_CHOICE[] = "masumekuri-gen: %s takes %s, not \"%s\"";
static const char NEEDS_CHOICES[] = "singles, box-line, hidden-pairs or any";
static const char SYMMETRY_CHOICES[] = "half-turn or none";

static const char WRITE_FAILED[] = "masumekuri-gen: cannot write the output: %s";

// The line on a terminal while the run works, and the summary at its end.
static const char PROGRESS_LINE[] =
    "masumekuri-gen: %" PRIu64 " of %" PRIu64 " puzzles, %" PRIu64 " tries, %.0f s";
static const char SUMMARY_LINE[] =
    "masumekuri-gen: %" PRIu64 " %s in %" PRIu64
    " %s, %.3f s (%.1f puzzles a second); --seed %" PRIu64 " makes them again";
static const char ONE_PUZZLE[] = "puzzle";
static const char MORE_PUZZLES[] = "puzzles";
static const char ONE_TRY[] = "try";
static const char MORE_TRIES[] = "tries";
