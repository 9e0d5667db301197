#include "rate/line_format.h"

#include <cstring>

static bool is_blank(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r';
}

static void take_cell(LineState& line, unsigned char byte) {
    const bool empty = byte == '0' || byte == '.';
    line.cells.cells[line.cell_count++] = static_cast<int8_t>(empty ? -1 : byte - '1');
    if (line.cell_count == 81) line.cells_ended = true;
}

// One byte of the line, not a line feed, while its cells are still being read.
static void take_line_byte(LineState& line, unsigned char byte) {
    if ((byte >= '0' && byte <= '9') || byte == '.') {
        line.blank = false;
        take_cell(line, byte);
    } else if (byte == '#') {
        line.comment = line.blank;
        line.blank = false;
        line.cells_ended = true;
    } else if (!is_blank(byte)) {
        line.blank = false;
    }
}

std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended) {
    std::size_t taken = 0;
    while (taken < length && !line.cells_ended) {
        const unsigned char byte = bytes[taken++];
        if (byte == '\n') {
            ended = true;
            return taken;
        }
        take_line_byte(line, byte);
    }
    // Nothing after the cells matters: look for the line feed alone.
    const void* line_feed = std::memchr(bytes + taken, '\n', length - taken);
    ended = line_feed != nullptr;
    if (!ended) return length;
    return static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - bytes) + 1;
}

LineKind line_kind(const LineState& line) {
    if (line.blank || line.comment) return LINE_SKIPPED;
    return line.cell_count == 81 ? LINE_PUZZLE : LINE_SHORT;
}
