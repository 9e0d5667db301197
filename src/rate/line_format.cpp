/*
 * Splits input bytes into lines of the one-line puzzle format. A LineState is kept across calls,
 * so one line may arrive over many buffers. `take_line_bytes` classes each byte through a table
 * built at compile time and stores cells until the 81st cell or a "#". After that it only searches
 * for the line feed. `line_kind` judges the line once it has ended.
 */
#include "rate/line_format.h"

#include <cstdint>
#include <cstring>

// What a byte is to a line, by table: the loop below runs once for every byte read.
enum ByteClass : uint8_t { BYTE_OTHER, BYTE_BLANK, BYTE_CELL, BYTE_HASH, BYTE_LINE_FEED };

struct ByteClasses {
    ByteClass of[256];
};

static constexpr ByteClass class_of(int byte) {
    if ((byte >= '0' && byte <= '9') || byte == '.') return BYTE_CELL;
    if (byte == '#') return BYTE_HASH;
    if (byte == ' ' || byte == '\t' || byte == '\r') return BYTE_BLANK;
    if (byte == '\n') return BYTE_LINE_FEED;
    return BYTE_OTHER;
}

static constexpr ByteClasses classify_bytes() {
    ByteClasses classes = {};
    for (int byte = 0; byte < 256; byte++) classes.of[byte] = class_of(byte);
    return classes;
}

static constexpr ByteClasses byte_classes = classify_bytes();

static void take_cell(LineState& line, unsigned char byte) {
    const bool empty = byte == '0' || byte == '.';
    line.cells.cells[line.cell_count++] = static_cast<int8_t>(empty ? -1 : byte - '1');
    // The 81st cell stops the loop in `take_line_bytes`, so `cell_count` never passes 81 and no
    // cell is stored past the board.
    if (line.cell_count == 81) line.cells_ended = true;
}

std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended) {
    std::size_t taken = 0;
    while (taken < length && !line.cells_ended) {
        const unsigned char byte = bytes[taken++];
        switch (byte_classes.of[byte]) {
            case BYTE_LINE_FEED:
                ended = true;
                return taken;
            case BYTE_CELL:
                line.blank = false;
                take_cell(line, byte);
                break;
            case BYTE_HASH:
                // "#" makes a comment line only when nothing but blanks came first, so "12#" stays
                // a short line.
                line.comment = line.blank;
                line.blank = false;
                line.cells_ended = true;
                break;
            case BYTE_OTHER:
                line.blank = false;
                break;
            case BYTE_BLANK:
                break;
        }
    }
    ended = false;
    // Every byte was used without a line feed: `ended` stays false, and the next call continues
    // the same LineState.
    if (taken == length) return length;
    // Nothing after the cells matters: look for the line feed alone.
    const void* line_feed = std::memchr(bytes + taken, '\n', length - taken);
    if (line_feed == nullptr) return length;
    ended = true;
    // The count includes the line feed itself.
    return static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - bytes) + 1;
}

LineKind line_kind(const LineState& line) {
    // A blank line or a comment line is skipped whatever its cell count.
    if (line.blank || line.comment) return LINE_SKIPPED;
    return line.cell_count == 81 ? LINE_PUZZLE : LINE_SHORT;
}
