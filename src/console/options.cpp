#include "console/options.h"

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/version.h"

namespace {

// The puzzle file, the keys and the exit statuses, around the options.
const char ABOUT[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("Reads a Sudoku puzzle and explains in Japanese, one hint at a time, which cell\n"
       "the next digit goes in and why. A PUZZLE-FILE of - reads standard input.\n");

const char MORE[] =
    // TRANSLATORS: lines of at most 80 columns; the columns of the key table line up.
    N_("Puzzle file\n"
       "  81 digits, from the top-left cell to the right, row after row; 0 is an empty\n"
       "  cell (\".\" is not). Every other character is skipped.\n"
       "\n"
       "Keys (no Enter needed)\n"
       "  space and others  continue\n"
       "  B                 show the board\n"
       "  H                 show the candidates (the digits each cell can still take)\n"
       "  A                 automatic mode: run to the end without stopping\n"
       "  Q, Ctrl+J         quit\n"
       "\n"
       "Exit status\n"
       "  0  quit with Q or Ctrl+J\n"
       "  1  the narration came to its end\n"
       "  2  the run failed (no puzzle file, a file that cannot be read, too few digits)\n");

// The coach has no options of its own; the reader answers --help and --version.
const CommandLine COACH_COMMAND_LINE = {
    "masumekuri", MASUMEKURI_VERSION, N_("PUZZLE-FILE"), ABOUT, MORE, nullptr, 0,
};

}  // namespace

int read_arguments(int argc, char** argv) {
    const int operands = read_operands(COACH_COMMAND_LINE, argc, argv);
    if (operands == 1) return operands;
    // As after a mistake in an option; the run goes on to the short input.
    if (operands == 0) {
        report(_("no puzzle file named"));
    } else {
        report(_("%d puzzle files named; the coach reads one"), operands);
    }
    write_usage(COACH_COMMAND_LINE);
    return operands;
}
