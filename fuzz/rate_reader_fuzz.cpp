// The rater's reading of one input on arbitrary bytes, from a file that can be read
// again and from a stream that cannot, against a model that works a different way: the
// input decoded into its text (UTF-16 one byte a code unit), split at its line ends into
// lines, each judged on its own a run of cells at a
// time, and then looked over for rows, each grid gathered ahead from its first line of
// nine cells; and when no line holds 9 or 81 cells, the coach's own reader over the
// whole input, where its cells are all the input's. Besides, on its own, the rule that
// no puzzle is made up: each is one line's cells, one grid's or the whole input's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "collection/puzzle_source.h"
#include "model/puzzle_text.h"

namespace {

// A finding, as the reading reports it or as the model expects it.
struct Finding {
    char kind;  // 'p' puzzle, 's' short line, 'r' short rows, 'b' bad row, 'c' coach's reading
    uint64_t line;
    int count;  // cells of a short line or a bad row, rows of short rows
    bool text;  // a bad row with a letter
    int8_t cells[81];
};

bool same(const Finding& a, const Finding& b) {
    return a.kind == b.kind && a.line == b.line && a.count == b.count && a.text == b.text &&
           std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

std::vector<Finding> found;
uint64_t bytes_reported;

void on_puzzle(void*, uint64_t line, const Board& cells) {
    Finding finding = {'p', line, 81, false, {}};
    std::memcpy(finding.cells, cells.cells, 81);
    found.push_back(finding);
}
void on_short_line(void*, uint64_t line, int cells) {
    found.push_back({'s', line, cells, false, {}});
}
void on_short_rows(void*, uint64_t line, int rows) {
    found.push_back({'r', line, rows, false, {}});
}
void on_bad_row(void*, uint64_t line, int cells, bool text) {
    found.push_back({'b', line, cells, text, {}});
}
void on_unlisted(void*, uint64_t, uint64_t, uint64_t) {
    CHECK(false);  // an input of a fuzzing run has too few lines to fill the store
}
void on_coach_reading(void*) {
    found.push_back({'c', 1, 0, false, {}});
}
void on_bytes_read(void*, uint64_t count) {
    CHECK(count > bytes_reported);
    bytes_reported = count;
}

const SourceSink recorder = {nullptr,    on_puzzle,   on_short_line,    on_short_rows,
                             on_bad_row, on_unlisted, on_coach_reading, on_bytes_read};

// The coach's reader over the bytes, each handed out alone; a byte 26 ends them.
const uint8_t* grid_data;
size_t grid_size;
size_t grid_position;

int next_grid_byte() {
    if (grid_position == grid_size || grid_data[grid_position] == 26) return -1;
    return grid_data[grid_position++];
}

// One line of the model: its kind, its cells, and whether it shows the input is read by
// lines (9 cells, or 81 counted one by one).
enum ModelKind { SKIPPED, TEXT, HEADING, RULE, ROW, SHORT, PUZZLE };

struct ModelLine {
    ModelKind kind;
    int count;
    bool text;
    bool by_lines;
    int8_t cells[81];
};

bool is_cell(uint8_t byte) {
    return (byte >= '0' && byte <= '9') || byte == '.';
}

bool is_blank(uint8_t byte) {
    return byte == ' ' || byte == '\t';
}

bool is_rule_byte(uint8_t byte) {
    return byte != 0 && std::strchr("-+|=*", byte) != nullptr;
}

int8_t cell_value(uint8_t byte) {
    return static_cast<int8_t>(byte == '.' || byte == '0' ? -1 : byte - '1');
}

// What the letters before a line's first cell make of it as a row's label: 0 none, 1 one
// ASCII letter, 2 that letter and ":" or ")", 3 anything else.
int next_row_label(int label, uint8_t byte) {
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (label == 0 && letter) return 1;
    if (label == 1 && (byte == ':' || byte == ')')) return 2;
    return 3;
}

// The line cut at its comment, then taken a run of cells at a time: a
// run that could complete the 81 cells does; else a run of ten or more replaces the cells
// before it and ends them; else a run joins them while nothing has ended them. A letter
// before the first cell makes text before (and maybe a row's label); after fewer than
// nine cells in a line with text before, but for "," and ";", it drops them as a label's;
// else it makes text after, and after a blank it ends the cells.
ModelLine judge_line(const uint8_t* bytes, size_t length) {
    ModelLine line = {SKIPPED, 0, false, false, {}};
    size_t end = 0;
    bool blank = true;
    for (; end < length; end++) {
        if (bytes[end] == '#' || (bytes[end] == '%' && blank)) break;
        if (!is_blank(bytes[end])) blank = false;
    }
    if (blank) return line;  // blank, or a comment from its first byte that is not blank
    bool rule = true;
    bool text_before = false;
    bool text_after = false;
    bool taking = true;
    bool long_run = false;
    bool blank_after_cell = false;
    bool label_passed = false;
    int row_label = 0;
    int runs = 0;
    int all_cells = 0;
    for (size_t i = 0; i < end && line.count < 81;) {
        const uint8_t byte = bytes[i];
        if (!is_cell(byte)) {
            if (is_blank(byte) && line.count > 0) blank_after_cell = true;
            if (!is_blank(byte) && !is_rule_byte(byte)) {
                rule = false;
                if (line.count == 0) {
                    text_before = true;
                    row_label = next_row_label(row_label, byte);
                } else if (taking && text_before && line.count < 9 && byte != ',' && byte != ';') {
                    line.count = 0;
                    runs = 0;
                    text_after = false;
                    blank_after_cell = false;
                    label_passed = true;
                    row_label = 3;
                } else if (taking) {
                    text_after = true;
                    if (blank_after_cell) taking = false;
                }
            }
            i++;
            continue;
        }
        size_t run_end = i;
        while (run_end < end && is_cell(bytes[run_end])) run_end++;
        const int run = static_cast<int>(run_end - i);
        all_cells = std::min(81, all_cells + run);
        rule = false;
        blank_after_cell = false;
        const int before_long = std::min(run, 9);
        if (taking && line.count + before_long >= 81) {
            for (size_t j = i; line.count < 81; j++)
                line.cells[line.count++] = cell_value(bytes[j]);
            runs++;
        } else if (run >= 10) {
            line.count = 0;
            for (size_t j = i; j < run_end && line.count < 81; j++) {
                line.cells[line.count++] = cell_value(bytes[j]);
            }
            runs = 1;
            long_run = true;
            text_after = false;
            taking = false;
        } else if (taking) {
            for (size_t j = i; j < run_end; j++) line.cells[line.count++] = cell_value(bytes[j]);
            runs++;
        }
        i = run_end;
    }
    // Cells after the 81st still count for all_cells: it stops at 81 anyway.
    line.text = text_before || text_after;
    line.by_lines = line.count == 9 || all_cells == 81;
    const bool labelled = row_label == 1 || row_label == 2;
    if (line.count == 81) {
        line.kind = PUZZLE;
    } else if (line.count == 0) {
        line.kind = rule ? RULE : TEXT;
    } else if (line.count == 9 && !text_after && (!text_before || labelled)) {
        line.kind = ROW;
    } else if (text_before && !long_run && (line.count < 9 || (runs == 1 && !label_passed))) {
        line.kind = HEADING;
    } else {
        line.kind = SHORT;
    }
    return line;
}

// The text: after a UTF-8 byte order mark the bytes; in UTF-16 (a byte order mark, or
// NULs at least twice and once in 64 code units, twice as often at one place in a code
// unit as at the other; only the reader's first read of 64 KiB is looked at, and a
// fuzzing input is shorter) each code unit as one byte, ASCII as it is and 0x80 for any
// other, a last odd byte 0x80 too.
std::vector<uint8_t> decode(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0)
        return std::vector<uint8_t>(data + 3, data + size);
    size_t start = 0;
    int high = -1;  // where the high byte of a code unit is: 0 first, 1 second
    if (size >= 2 && std::memcmp(data, "\xfe\xff", 2) == 0) high = 0, start = 2;
    if (size >= 2 && std::memcmp(data, "\xff\xfe", 2) == 0) high = 1, start = 2;
    if (high < 0) {
        size_t nuls[2] = {0, 0};
        for (size_t i = 0; i < size; i++) nuls[i % 2] += data[i] == 0;
        for (int place = 0; place < 2; place++) {
            if (nuls[place] >= 2 && nuls[place] * 64 >= size / 2 &&
                nuls[place] >= 2 * nuls[1 - place])
                high = place;
        }
    }
    if (high < 0) return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> text;
    for (size_t i = start; i + 1 < size; i += 2) {
        const unsigned unit = data[i + high] * 256u + data[i + 1 - high];
        text.push_back(unit < 0x80 ? static_cast<uint8_t>(unit) : 0x80);
    }
    if ((size - start) % 2 == 1) text.push_back(0x80);
    return text;
}

// Where each line's bytes stand: split at LF, CR LF and a lone CR; a last line without
// an end counts.
struct LineBytes {
    size_t start;
    size_t length;
};

std::vector<LineBytes> split_lines(const uint8_t* data, size_t size) {
    std::vector<LineBytes> lines;
    size_t start = 0;
    for (size_t i = start; i < size; i++) {
        if (data[i] != '\n' && data[i] != '\r') continue;
        lines.push_back({start, i - start});
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') i++;
        start = i + 1;
    }
    if (start < size) lines.push_back({start, size - start});
    return lines;
}

std::vector<ModelLine> judge_lines(const uint8_t* data, const std::vector<LineBytes>& spans) {
    std::vector<ModelLine> lines;
    for (const LineBytes& span : spans) lines.push_back(judge_line(data + span.start, span.length));
    return lines;
}

// A grid from its first line, gathered ahead: up to nine lines with cells over rules,
// but a rule after the eighth ends it unless one stood after the first or the second.
// Returns the line after the last one it took.
size_t gather_grid(const std::vector<ModelLine>& lines, size_t first, Finding& grid) {
    grid = {'p', first + 1, 81, false, {}};
    int taken = 0;
    const ModelLine* bad = nullptr;
    uint64_t bad_line = 0;
    size_t next = first;
    bool rules_every_row = false;
    for (; next < lines.size() && taken < 9; next++) {
        const ModelLine& line = lines[next];
        if (line.kind == RULE && taken == 8 && !rules_every_row) break;
        if (line.kind == RULE) {
            rules_every_row = rules_every_row || taken == 1 || taken == 2;
            continue;
        }
        if (line.kind != ROW && line.kind != SHORT) break;
        if (line.kind == ROW) std::memcpy(grid.cells + taken * 9, line.cells, 9);
        if (line.kind == SHORT && bad == nullptr) {
            bad = &line;
            bad_line = next + 1;
        }
        taken++;
    }
    if (bad != nullptr && taken == 1) {
        grid = {'s', bad_line, bad->count, false, {}};
    } else if (bad != nullptr) {
        grid = {'b', bad_line, bad->count, bad->text, {}};
    } else if (taken < 9) {
        grid = {'r', first + 1, taken, false, {}};
    }
    return next;
}

// Every byte that could be a cell, from `from` to the end.
int cells_from(const uint8_t* data, size_t size, size_t from) {
    int count = 0;
    for (size_t i = from; i < size; i++) count += is_cell(data[i]);
    return count;
}

std::vector<Finding> model(const uint8_t* data, size_t size) {
    const std::vector<ModelLine> lines = judge_lines(data, split_lines(data, size));
    std::vector<Finding> findings;
    bool by_lines = false;
    bool any_line = false;
    for (size_t i = 0; i < lines.size();) {
        const uint64_t number = i + 1;
        const ModelLine& line = lines[i];
        any_line = any_line || line.kind != SKIPPED;
        by_lines = by_lines || line.by_lines;
        if (line.kind == ROW || (line.kind == SHORT && line.count == 9)) {
            Finding grid;
            i = gather_grid(lines, i, grid);
            findings.push_back(grid);
            // The lines it took are all of 9 cells or decided by then.
            continue;
        }
        if (line.kind == SHORT) {
            findings.push_back({'s', number, line.count, false, {}});
        }
        if (line.kind == PUZZLE) {
            Finding puzzle = {'p', number, 81, false, {}};
            std::memcpy(puzzle.cells, line.cells, 81);
            findings.push_back(puzzle);
        }
        i++;
    }
    if (by_lines || !any_line) return findings;

    // No line of 9 or 81 cells: no grid and no puzzle, so only short lines were found.
    grid_data = data;
    grid_size = size;
    grid_position = 0;
    CellReader reader;
    const int8_t untouched = 100;
    Board board;
    for (int8_t& cell : board.cells) cell = untouched;
    if (!read_cells(next_grid_byte, reader, board)) return findings;
    // The coach's reading stands only when its 81 cells are all the input holds after
    // the last "<" or ">" it read.
    size_t after_mark = 0;
    for (size_t i = 0; i < grid_position; i++) {
        if (data[i] == '<' || data[i] == '>') after_mark = i + 1;
    }
    if (cells_from(data, size, after_mark) != 81) return findings;
    Finding puzzle = {'p', 1, 81, false, {}};
    std::memcpy(puzzle.cells, board.cells, 81);
    return {{'c', 1, 0, false, {}}, puzzle};
}

// The rule the reading keeps, checked on its own: every puzzle is the cells of one line,
// of one grid (nine lines of exactly nine cells, with only lines without cells between),
// or of the whole input (its last 81 cells, with a "<" or ">" before them if it holds
// more); each on the line it names.
std::vector<int8_t> cells_of_line(const uint8_t* data, const LineBytes& span) {
    std::vector<int8_t> cells;
    for (size_t i = span.start; i < span.start + span.length && data[i] != '#'; i++) {
        if (is_cell(data[i])) cells.push_back(cell_value(data[i]));
    }
    return cells;
}

bool from_one_line(const std::vector<int8_t>& line, const int8_t* puzzle) {
    if (line.size() < 81) return false;
    for (size_t at = 0; at + 81 <= line.size(); at++) {
        if (std::memcmp(line.data() + at, puzzle, 81) == 0) return true;
    }
    return false;
}

bool from_one_grid(const uint8_t* data, const std::vector<LineBytes>& spans, size_t first,
                   const int8_t* puzzle) {
    int row = 0;
    for (size_t i = first; i < spans.size() && row < 9; i++) {
        const std::vector<int8_t> cells = cells_of_line(data, spans[i]);
        if (cells.empty() && i > first) continue;
        if (cells.size() != 9 || std::memcmp(cells.data(), puzzle + row * 9, 9) != 0) return false;
        row++;
    }
    return row == 9;
}

bool from_whole_input(const uint8_t* data, size_t size, const int8_t* puzzle) {
    std::vector<size_t> at;
    for (size_t i = 0; i < size; i++) {
        if (is_cell(data[i])) at.push_back(i);
    }
    if (at.size() < 81) return false;
    const size_t first = at.size() - 81;
    for (int i = 0; i < 81; i++) {
        if (cell_value(data[at[first + i]]) != puzzle[i]) return false;
    }
    if (first == 0) return true;
    for (size_t i = at[first - 1]; i < at[first]; i++) {
        if (data[i] == '<' || data[i] == '>') return true;
    }
    return false;
}

void check_puzzles_are_the_inputs(const uint8_t* data, size_t size) {
    const std::vector<LineBytes> spans = split_lines(data, size);
    for (const Finding& finding : found) {
        if (finding.kind != 'p') continue;
        CHECK(finding.line >= 1 && finding.line <= spans.size());
        const size_t index = finding.line - 1;
        CHECK(from_one_line(cells_of_line(data, spans[index]), finding.cells) ||
              from_one_grid(data, spans, index, finding.cells) ||
              (finding.line == 1 && from_whole_input(data, size, finding.cells)));
    }
}

// A stream over memory that cannot seek, as a pipe.
struct Unseekable {
    const uint8_t* data;
    size_t size;
    size_t position;
};

ssize_t read_unseekable(void* cookie, char* buffer, size_t size) {
    Unseekable& stream = *static_cast<Unseekable*>(cookie);
    const size_t count = std::min(size, stream.size - stream.position);
    std::memcpy(buffer, stream.data + stream.position, count);
    stream.position += count;
    return static_cast<ssize_t>(count);
}

// `text` is the input's, decoded; `size` the input's bytes.
void check_reading(std::FILE* input, const std::vector<Finding>& expected,
                   const std::vector<uint8_t>& text, size_t size) {
    CHECK(input != nullptr);
    found.clear();
    bytes_reported = 0;
    static PuzzleReader reader;
    CHECK(read_puzzle_source(reader, input, recorder) == 0);
    std::fclose(input);
    CHECK(bytes_reported == size);
    check_puzzles_are_the_inputs(text.data(), text.size());
    CHECK(found.size() == expected.size());
    for (size_t i = 0; i < found.size(); i++) CHECK(same(found[i], expected[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> text = decode(data, size);
    const std::vector<Finding> expected = model(text.data(), text.size());

    // A seekable stream over a copy (fmemopen wants a buffer it may write).
    static uint8_t copy[1 << 16];
    if (size > sizeof copy) return 0;
    std::memcpy(copy, data, size);
    check_reading(fmemopen(copy, size, "rb"), expected, text, size);

    Unseekable stream = {data, size, 0};
    check_reading(fopencookie(&stream, "rb", {read_unseekable, nullptr, nullptr, nullptr}),
                  expected, text, size);
    return 0;
}
