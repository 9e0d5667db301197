// masumekuri: a Sudoku coach that tells, hint by hint, where the next digit goes.
#include <cstring>

#include "cli/messages.h"
#include "console/narration.h"
#include "console/options.h"
#include "console/reports.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // Messages follow the locale; the narration keeps its own rule (start_output).
    start_messages("masumekuri");
    start_output();
    Session session;
    session.hint_dialogue = &console_dialogue;
    const int operands = read_arguments(argc, argv);

    // Exactly one operand, the puzzle file or "-" for standard input; with any other
    // count (said on standard error) the input reads as short.
    if (operands == 1 && std::strcmp(argv[1], "-") == 0) {
        open_puzzle_standard_input();
    } else if (operands == 1) {
        open_puzzle_stream(argv[1]);
    }

    coach_puzzle(session);
}
