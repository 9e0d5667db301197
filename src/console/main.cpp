// masumekuri: a Sudoku coach that tells, hint by hint, where the next digit goes.
#include "console/narration.h"
#include "console/options.h"
#include "console/output.h"
#include "console/puzzle_input.h"
#include "console/reports.h"
#include "console/views.h"
#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    start_output();
    hint_dialogue = &console_dialogue;
    handle_options(argc, argv);

    // Exactly one argument, the puzzle file; anything else reads as a short input.
    if (argc == 2) {
        open_puzzle_stream(argv[1]);
    } else {
        write_usage_line();
    }

    print_text(TEXT_BANNER);
    read_puzzle();
    derive_candidates();
    print_text(TEXT_INITIAL_STATE);
    show_board();
    narrate_hints();
}
