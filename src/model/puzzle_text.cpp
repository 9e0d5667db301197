/*
 * Reads and writes the puzzle text. take_cell_byte stores one digit per call in a
 * CellReader-tracked Board, and "<" or ">" resets the count; read_cells feeds it bytes until the
 * 81st cell. The other two functions convert fixed 81-digit strings both ways.
 */
#include "model/puzzle_text.h"

#include <cassert>
#include <cstring>

int take_cell_byte(CellReader& reader, Board& into, int byte) {
    assert(reader.cells < 81 && "take_cell_byte: the 81st cell was taken already");
    if (byte == '<' || byte == '>') {
        reader.cells = 0;
        reader.restarted = true;
    }
    if (byte == '.') reader.saw_dot = true;
    if (byte < '0' || byte > '9') return 0;
    // Stores the digit minus one, so "0" (empty) becomes -1 and "5" becomes 4.
    into.cells[reader.cells++] = static_cast<int8_t>(byte - '1');
    return reader.cells == 81 ? 1 : 0;
}

int read_cells(int (*next_byte)(), CellReader& reader, Board& into) {
    for (;;) {
        const int byte = next_byte();
        if (byte < 0) return 0;
        // Stopping at once after the 81st cell keeps the assertion in take_cell_byte from firing
        // and leaves later bytes unread.
        if (take_cell_byte(reader, into, byte)) return 1;
    }
}

Board board_of_digits(const char* digits) {
    assert(std::strlen(digits) >= 81);
    Board board;
    for (int cell = 0; cell < 81; cell++) {
        assert(digits[cell] >= '0' && digits[cell] <= '9');
        board.cells[cell] = static_cast<int8_t>(digits[cell] - '1');
    }
    return board;
}

void write_board_digits(const Board& board, char* out) {
    // Undoes the minus one: -1 gives '0', 4 gives '5'.
    for (int cell = 0; cell < 81; cell++) out[cell] = static_cast<char>('1' + board.cells[cell]);
    out[81] = '\0';
}
