#include "console/options.h"

#include <cstring>

#include "platform/command_line.h"
#include "platform/messages.h"

namespace {

// The usage, the puzzle file, the keys and the exit statuses. It stands alone, so it
// starts at the beginning of a line and ends its last line.
const char HELP[] =
    // TRANSLATORS: lines of at most 80 columns; the columns of the key table line up.
    N_("usage: masumekuri PUZZLE-FILE\n"
       "       masumekuri -              (reads the puzzle from standard input)\n"
       "       masumekuri --help | --version\n"
       "Reads a Sudoku puzzle and explains in Japanese, one hint at a time, which cell\n"
       "the next digit goes in and why.\n"
       "\n"
       "Puzzle file\n"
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

// The one-line usage, after a mistake or a wrong number of puzzle files.
const char USAGE_LINE[] =
    N_("usage: masumekuri PUZZLE-FILE (- reads standard input; or --help, --version)\n");

// The coach has no options of its own; the reader answers --help and --version.
const CommandLine coach_command_line = {
    "masumekuri " MASUMEKURI_VERSION "\n", HELP, USAGE_LINE, nullptr, 0, true,
};

}  // namespace

void write_usage_line() {
    const char* usage = _(USAGE_LINE);
    write_errors(usage, std::strlen(usage));
}

int read_arguments(int argc, char** argv) {
    return read_operands(coach_command_line, argc, argv);
}
