#include "console/options.h"

#include <cstring>

#include "console/exit_status.h"
#include "console/output.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"

// The usage, the puzzle file, the keys and the exit statuses. It stands alone, so it
// starts at the beginning of a line and ends its last line.
static const char HELP[] =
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

static bool is_option(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

void write_usage_line() {
    write_message(
        "%s", _("usage: masumekuri PUZZLE-FILE (- reads standard input; or --help, --version)"));
}

void handle_options(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (!is_option(argv[i])) continue;
        if (std::strcmp(argv[i], "--help") == 0) {
            // A message like any other, in the locale's language and character set, not
            // one of the narration's Shift_JIS texts.
            const char* help = _(HELP);
            write_standard_output(help, std::strlen(help));
            exit_process(EXIT_ANSWERED);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            const char version[] = "masumekuri " MASUMEKURI_VERSION "\n";
            print_bytes(version, std::strlen(version));
            exit_process(EXIT_ANSWERED);
        }
        write_usage_line();
        exit_process(EXIT_USAGE_ERROR);
    }
}
