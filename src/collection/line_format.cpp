#include "collection/line_format.h"

#include <cstdint>
#include <cstring>

namespace {

// What a byte is to a line, by table: the loop below runs once for every byte read.
enum ByteClass : uint8_t {
    BYTE_OTHER,
    BYTE_BLANK,
    BYTE_CELL,
    BYTE_HASH,
    BYTE_PERCENT,
    BYTE_RULE,
    BYTE_LINE_FEED,
    BYTE_CARRIAGE_RETURN,
};

struct ByteClasses {
    ByteClass of[256];
};

}  // namespace

static constexpr ByteClass class_of(int byte) {
    if ((byte >= '0' && byte <= '9') || byte == '.') return BYTE_CELL;
    if (byte == '#') return BYTE_HASH;
    if (byte == '%') return BYTE_PERCENT;
    if (byte == '-' || byte == '+' || byte == '|' || byte == '=' || byte == '*') return BYTE_RULE;
    if (byte == ' ' || byte == '\t') return BYTE_BLANK;
    if (byte == '\n') return BYTE_LINE_FEED;
    if (byte == '\r') return BYTE_CARRIAGE_RETURN;
    return BYTE_OTHER;
}

static constexpr ByteClasses classify_bytes() {
    ByteClasses classes = {};
    for (int byte = 0; byte < 256; byte++) classes.of[byte] = class_of(byte);
    return classes;
}

static constexpr ByteClasses byte_classes = classify_bytes();

// A run of LONG_RUN cells is a puzzle written out: the line's cells start again with it.
static void start_again_at_run(LineState& line) {
    std::memcpy(line.cells.cells, line.run_cells, sizeof line.run_cells);
    line.cell_count = 9;
    line.runs = 1;
    line.long_run = true;
    line.text_after = false;
    line.taking = true;
}

// -1 for an empty cell, 0..8 for the digits 1..9.
static int8_t cell_of_byte(unsigned char byte) {
    return static_cast<int8_t>(byte == '0' || byte == '.' ? -1 : byte - '1');
}

static void take_cell(LineState& line, unsigned char byte) {
    const int8_t cell = cell_of_byte(byte);
    line.blank = false;
    line.rule = false;
    line.blank_after_cell = false;
    if (line.all_cells < 81) line.all_cells++;
    if (line.run < 9) line.run_cells[line.run] = cell;
    if (++line.run == LONG_RUN) start_again_at_run(line);
    if (!line.taking) return;
    if (line.run == 1 && line.runs < 2) line.runs++;
    line.cells.cells[line.cell_count++] = cell;
    if (line.cell_count == 81) line.cells_ended = true;
}

// A long run ends the line's cells where it ends.
static void end_run(LineState& line) {
    if (line.run >= LONG_RUN) line.taking = false;
    line.run = 0;
}

static bool is_ascii_letter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// One more letter before the first cell: is it still a row's label?
static RowLabel extend_row_label(RowLabel label, unsigned char byte) {
    if (label == ROW_LABEL_NONE && is_ascii_letter(byte)) return ROW_LABEL_LETTER;
    if (label == ROW_LABEL_LETTER && (byte == ':' || byte == ')')) return ROW_LABEL_MARKED;
    return ROW_LABEL_OTHER;
}

// The cells so far stood in the label before the line's cells ("Puzzle 3: ..."): drop them.
static void start_again_after_label(LineState& line) {
    line.cell_count = 0;
    line.runs = 0;
    line.text_after = false;
    line.blank_after_cell = false;
    line.label_passed = true;
    line.row_label = ROW_LABEL_OTHER;
}

static void take_letter(LineState& line, unsigned char byte) {
    line.blank = false;
    line.rule = false;
    end_run(line);
    if (line.cell_count == 0) {
        line.text_before = true;
        line.row_label = extend_row_label(line.row_label, byte);
    } else if (line.taking) {
        // A number in a label, but not cells parted by commas.
        if (line.text_before && line.cell_count < 9 && byte != ',' && byte != ';') {
            start_again_after_label(line);
            return;
        }
        line.text_after = true;
        // A word after the cells and a blank: a label.
        if (line.blank_after_cell) line.taking = false;
    }
}

static void start_comment(LineState& line) {
    line.comment = line.blank;
    line.blank = false;
    line.cells_ended = true;
}

// The byte at `taken` - 1 was a carriage return: the line ends there, or with the line
// feed right after it. Whether one follows is known only once a byte follows.
static std::size_t end_at_carriage_return(LineState& line, const unsigned char* bytes,
                                          std::size_t length, std::size_t taken, bool& ended) {
    ended = taken < length;
    if (!ended) {
        line.carriage_return = true;
        return taken;
    }
    return bytes[taken] == '\n' ? taken + 1 : taken;
}

// After the cells nothing matters but where the line ends.
static std::size_t find_line_end(LineState& line, const unsigned char* bytes, std::size_t length,
                                 std::size_t taken, bool& ended) {
    const unsigned char* rest = bytes + taken;
    const void* line_feed = std::memchr(rest, '\n', length - taken);
    const std::size_t before_line_feed =
        line_feed == nullptr
            ? length - taken
            : static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - rest);
    const void* carriage_return = std::memchr(rest, '\r', before_line_feed);
    if (carriage_return != nullptr) {
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const unsigned char*>(carriage_return) - bytes);
        return end_at_carriage_return(line, bytes, length, at + 1, ended);
    }
    ended = line_feed != nullptr;
    return ended ? taken + before_line_feed + 1 : length;
}

// Most lines of a collection are a puzzle written out: 81 cells and the line's end. Such a
// line, at hand whole, is taken at once; the state is the one 81 take_cell calls leave.
static bool take_written_puzzle(LineState& line, const unsigned char* bytes, std::size_t length) {
    if (!line.blank || length < 81) return false;
    unsigned not_cells = 0;
    for (int i = 0; i < 81; i++) not_cells |= byte_classes.of[bytes[i]] != BYTE_CELL;
    if (not_cells != 0) return false;
    for (int i = 0; i < 81; i++) line.cells.cells[i] = cell_of_byte(bytes[i]);
    std::memcpy(line.run_cells, line.cells.cells, sizeof line.run_cells);
    line.cell_count = 81;
    line.all_cells = 81;
    line.run = 81;
    line.runs = 1;
    line.long_run = true;
    line.blank = false;
    line.rule = false;
    line.cells_ended = true;
    return true;
}

std::size_t take_line_bytes(LineState& line, const unsigned char* bytes, std::size_t length,
                            bool& ended) {
    ended = false;
    if (line.carriage_return) {
        line.carriage_return = false;
        return end_at_carriage_return(line, bytes, length, 0, ended);
    }
    std::size_t taken = take_written_puzzle(line, bytes, length) ? 81 : 0;
    while (taken < length && !line.cells_ended) {
        const unsigned char byte = bytes[taken++];
        switch (byte_classes.of[byte]) {
            case BYTE_LINE_FEED:
                ended = true;
                return taken;
            case BYTE_CARRIAGE_RETURN:
                return end_at_carriage_return(line, bytes, length, taken, ended);
            case BYTE_CELL:
                take_cell(line, byte);
                break;
            case BYTE_HASH:
                start_comment(line);
                break;
            case BYTE_PERCENT:
                if (line.blank) {
                    start_comment(line);
                    break;
                }
                take_letter(line, byte);
                break;
            case BYTE_RULE:
                line.blank = false;
                end_run(line);
                break;
            case BYTE_OTHER:
                take_letter(line, byte);
                break;
            case BYTE_BLANK:
                end_run(line);
                if (line.cell_count > 0) line.blank_after_cell = true;
                break;
        }
    }
    if (taken == length) return length;
    return find_line_end(line, bytes, length, taken, ended);
}

// Nine cells, and no letter but a row's label before them.
static bool is_row(const LineState& line) {
    const bool labelled = line.row_label == ROW_LABEL_LETTER || line.row_label == ROW_LABEL_MARKED;
    return line.cell_count == 9 && !line.text_after && (!line.text_before || labelled);
}

// A heading holds a few cells, or one number: a count or a name, not a row. Nine cells
// after a label's own number ("Row 1: 000000040") are a labelled row: reported, never
// passed over.
static bool is_heading(const LineState& line) {
    return line.text_before && !line.long_run &&
           (line.cell_count < 9 || (line.runs == 1 && !line.label_passed));
}

LineKind line_kind(const LineState& line) {
    if (line.blank || line.comment) return LINE_SKIPPED;
    if (line.cell_count == 81) return LINE_PUZZLE;
    if (line.cell_count == 0) return line.rule ? LINE_RULE : LINE_TEXT;
    if (is_row(line)) return LINE_ROW;
    if (is_heading(line)) return LINE_HEADING;
    return LINE_SHORT;
}

bool shows_line_layout(const LineState& line) {
    return !line.comment && (line.cell_count == 9 || line.all_cells == 81);
}
