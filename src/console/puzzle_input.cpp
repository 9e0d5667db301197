#include "console/puzzle_input.h"

#include "console/exit_status.h"
#include "console/output.h"
#include "model/puzzle.h"
#include "platform/platform.h"

int read_cells(int (*next_byte)()) {
    int row = 0;
    int column = 0;
    for (;;) {
        const int byte = next_byte();
        if (byte == '<' || byte == '>') row = column = 0;
        if (byte < 0) return 0;
        if (byte >= '0' && byte <= '9') {
            cell_at(row, column) = static_cast<int8_t>(byte - '1');
            if (++column == 9) {
                column = 0;
                if (++row == 9) return 1;
            }
        }
    }
}

void read_puzzle() {
    if (read_cells(read_puzzle_byte)) return;
    print_text(TEXT_SHORT_INPUT);
    exit_process(EXIT_SHORT_INPUT);
}
