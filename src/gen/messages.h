// Everything masumekuri-gen says, in one place: the usage and the help on standard output
// or standard error, and the lines on standard error. Message ids for gettext (N_); each
// is translated where it is used.
#pragma once

#include "platform/messages.h"

// TRANSLATORS: lines of at most 80 columns.
static const char USAGE_TEXT[] =
    N_("usage: masumekuri-gen [--count N] [--needs singles|box-line|hidden-pairs|any]\n"
       "                      [--symmetry half-turn|none] [--seed N] [--dots]\n"
       "See masumekuri-gen --help.\n");

// TRANSLATORS: lines of at most 80 columns.
static const char HELP_TEXT[] =
    N_("usage: masumekuri-gen [--count N] [--needs singles|box-line|hidden-pairs|any]\n"
       "                      [--symmetry half-turn|none] [--seed N] [--dots]\n"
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
       "--help and --version answer and end. See masumekuri-gen(6).\n");

static const char VERSION_TEXT[] = "masumekuri-gen " MASUMEKURI_VERSION "\n";

// What is wrong with the arguments: one line, followed by the usage.
static const char UNKNOWN_OPTION[] = N_("unknown option %s");
static const char UNEXPECTED_ARGUMENT[] = N_("unexpected argument %s");
static const char MISSING_VALUE[] = N_("a value must follow %s");
static const char UNWANTED_VALUE[] = N_("%s takes no value");
static const char BAD_NUMBER[] =
    N_("%s takes a whole number from 0 to 18446744073709551615, not \"%s\"");
// TRANSLATORS: the option, the words it takes (one of the two lines below), the value given.
static const char BAD_CHOICE[] = N_("%s takes %s, not \"%s\"");
static const char NEEDS_CHOICES[] = N_("singles, box-line, hidden-pairs or any");
static const char SYMMETRY_CHOICES[] = N_("half-turn or none");

static const char WRITE_FAILED[] = N_("cannot write the output: %s");
