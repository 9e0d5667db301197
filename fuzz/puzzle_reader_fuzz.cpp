// The puzzle reader on arbitrary bytes, against a model of the format that works a
// different way: the input splits at every "<" or ">" into pieces, and the board is
// the first 81 digits of the first piece that holds 81 of them.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "model/puzzle_text.h"

namespace {

// The bytes under test, handed out one at a time; counts what the reader took.
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t handed_out;  // bytes given to the reader
    int end_reads;      // reads answered with end of input
};

MemorySource source;

int next_memory_byte() {
    if (source.handed_out == source.size) {
        source.end_reads++;
        return -1;
    }
    return source.data[source.handed_out++];
}

bool is_digit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}
bool is_restart(uint8_t byte) {
    return byte == '<' || byte == '>';
}

// Where the model says the reading ends.
struct Expected {
    bool complete;
    size_t end;        // position just after the 81st digit when complete
    int8_t cells[81];  // the 81 digits, stored as the board holds them
};

Expected model(const uint8_t* data, size_t size) {
    Expected expected = {};
    size_t piece_start = 0;
    while (piece_start <= size) {
        size_t piece_end = piece_start;
        while (piece_end < size && !is_restart(data[piece_end])) piece_end++;
        int digits = 0;
        for (size_t i = piece_start; i < piece_end; i++) digits += is_digit(data[i]);
        if (digits >= 81) {
            int taken = 0;
            for (size_t i = piece_start; taken < 81; i++) {
                if (!is_digit(data[i])) continue;
                // "0" is an empty cell (-1), "1".."9" the digits 0..8.
                expected.cells[taken++] = static_cast<int8_t>(data[i] == '0' ? -1 : data[i] - '1');
                expected.end = i + 1;
            }
            expected.complete = true;
            return expected;
        }
        piece_start = piece_end + 1;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int8_t untouched = 100;  // no value the reader may store
    Board board;
    for (int8_t& cell : board.cells) cell = untouched;
    source = {data, size, 0, 0};

    CellReader reader;
    const int result = read_cells(next_memory_byte, reader, board);
    const Expected expected = model(data, size);

    if (expected.complete) {
        CHECK(result == 1);
        CHECK(source.handed_out == expected.end);  // nothing read past the 81st digit
        CHECK(source.end_reads == 0);
        for (int i = 0; i < 81; i++) CHECK(board.cells[i] == expected.cells[i]);
    } else {
        CHECK(result == 0);
        CHECK(source.handed_out == size);
        CHECK(source.end_reads == 1);  // gives up at the first end of input
        for (int8_t cell : board.cells) CHECK(cell == untouched || (cell >= -1 && cell <= 8));
    }
    return 0;
}
