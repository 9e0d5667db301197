#include "console/puzzle_input.h"

#include "console/exit_status.h"
#include "console/output.h"
#include "model/puzzle_text.h"
#include "platform/platform.h"

void read_puzzle() {
    CellReader reader;
    if (read_cells(read_puzzle_byte, reader)) return;
    print_text(TEXT_SHORT_INPUT);
    exit_process(EXIT_SHORT_INPUT);
}
