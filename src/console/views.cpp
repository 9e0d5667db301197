#include "console/views.h"

#include "console/output.h"

// A board row, " " before each box and " %d" per cell:   "  4 0 0  0 9 0  1 0 0\n"
void show_board(Session& session) {
    for (int row = 0; row < 9; row++) {
        char line[32];
        std::size_t length = 0;
        if (row % 3 == 0) line[length++] = '\n';
        for (int column = 0; column < 9; column++) {
            if (column % 3 == 0) line[length++] = ' ';
            line[length++] = ' ';
            length += format_decimal(line + length, cell_at(session, row, column) + 1);
        }
        line[length++] = '\n';
        print_bytes(session, line, length);
    }
}

enum { CANDIDATE_FIELD_WIDTH = 6 };

// A cell's candidates in ascending order, or "-" for none, padded to at least six
// characters; seven or more candidates run on into the next field.
static std::size_t format_candidate_field(const PuzzleState& state, char* out, int row,
                                          int column) {
    std::size_t length = 0;
    for (int digit = 0; digit < 9; digit++) {
        if (flag_at(state, row, column, digit) == 1) out[length++] = static_cast<char>('1' + digit);
    }
    if (length == 0) out[length++] = '-';
    while (length < CANDIDATE_FIELD_WIDTH) out[length++] = ' ';
    return length;
}

void show_candidates(Session& session) {
    print_text(session, TEXT_CANDIDATE_HEADING);
    for (int row = 0; row < 9; row++) {
        char line[96];  // "\n", three box spaces, nine fields of at most nine, "\n"
        std::size_t length = 0;
        if (row % 3 == 0) line[length++] = '\n';
        for (int column = 0; column < 9; column++) {
            if (column % 3 == 0) line[length++] = ' ';
            length += format_candidate_field(session, line + length, row, column);
        }
        line[length++] = '\n';
        print_bytes(session, line, length);
    }
}
