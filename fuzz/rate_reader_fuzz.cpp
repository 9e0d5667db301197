// The rater's reading of one input on arbitrary bytes, from a file that can be read
// again and from a stream that cannot, against a model that works a different way: the
// input split at its line ends into lines, each judged on its own, and then looked over
// for rows, each grid gathered ahead from its first row; and when neither a line nor a
// grid holds a puzzle, the coach's own reader over the whole input.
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
    char kind;  // 'p' puzzle, 's' short line, 'r' short rows, 'g' short coach grid
    uint64_t line;
    int count;  // cells of a short line or coach grid, rows of short rows
    bool saw_dot;
    int8_t cells[81];
};

bool same(const Finding& a, const Finding& b) {
    return a.kind == b.kind && a.line == b.line && a.count == b.count && a.saw_dot == b.saw_dot &&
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
void on_unlisted(void*, uint64_t, uint64_t, uint64_t) {
    CHECK(false);  // an input of a fuzzing run has too few lines to fill the store
}
void on_short_coach_grid(void*, const CellReader& grid) {
    found.push_back({'g', 1, grid.cells, grid.saw_dot, {}});
}
void on_bytes_read(void*, uint64_t count) {
    CHECK(count > bytes_reported);
    bytes_reported = count;
}

const SourceSink recorder = {nullptr,     on_puzzle,           on_short_line, on_short_rows,
                             on_unlisted, on_short_coach_grid, on_bytes_read};

// The coach's reader over the bytes, each handed out alone; a byte 26 ends them.
const uint8_t* grid_data;
size_t grid_size;
size_t grid_position;

int next_grid_byte() {
    if (grid_position == grid_size || grid_data[grid_position] == 26) return -1;
    return grid_data[grid_position++];
}

// One line of the model: its kind and its first cells.
enum ModelKind { SKIPPED, TEXT, RULE, ROW, SHORT, PUZZLE };

struct ModelLine {
    ModelKind kind;
    int count;
    int8_t cells[81];
};

bool is_rule_byte(uint8_t byte) {
    return std::strchr("-+|=*", byte) != nullptr && byte != 0;
}

ModelLine judge_line(const uint8_t* bytes, size_t length) {
    ModelLine line = {SKIPPED, 0, {}};
    bool blank = true;
    bool rule = true;
    for (size_t i = 0; i < length; i++) {
        const uint8_t byte = bytes[i];
        if (byte == '#' || (byte == '%' && blank)) {
            if (blank) return line;  // a comment line
            break;
        }
        if (byte == ' ' || byte == '\t') continue;
        blank = false;
        if ((byte >= '0' && byte <= '9') || byte == '.') {
            if (line.count < 81) {
                line.cells[line.count] = static_cast<int8_t>(byte == '.' ? -1 : byte - '1');
            }
            line.count++;
        } else if (!is_rule_byte(byte)) {
            rule = false;
        }
    }
    if (blank) return line;
    if (line.count >= 81) {
        line.kind = PUZZLE;
    } else if (line.count == 9) {
        line.kind = ROW;
    } else if (line.count > 0) {
        line.kind = SHORT;
    } else {
        line.kind = rule ? RULE : TEXT;
    }
    return line;
}

// The lines, split at LF, CR LF and a lone CR; a last line without an end counts.
std::vector<ModelLine> split_lines(const uint8_t* data, size_t size) {
    std::vector<ModelLine> lines;
    size_t start = 0;
    for (size_t i = 0; i < size; i++) {
        if (data[i] != '\n' && data[i] != '\r') continue;
        lines.push_back(judge_line(data + start, i - start));
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') i++;
        start = i + 1;
    }
    if (start < size) lines.push_back(judge_line(data + start, size - start));
    return lines;
}

std::vector<Finding> model(const uint8_t* data, size_t size) {
    const std::vector<ModelLine> lines = split_lines(data, size);
    std::vector<Finding> findings;
    bool any_puzzle = false;
    bool any_line = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const uint64_t number = i + 1;
        const ModelLine& line = lines[i];
        any_line = any_line || line.kind != SKIPPED;
        if (line.kind == SHORT) findings.push_back({'s', number, line.count, false, {}});
        if (line.kind == PUZZLE) {
            Finding puzzle = {'p', number, 81, false, {}};
            std::memcpy(puzzle.cells, line.cells, 81);
            findings.push_back(puzzle);
            any_puzzle = true;
        }
        if (line.kind != ROW) continue;
        // A grid: this row and those after it, over rules, up to nine.
        Finding grid = {'p', number, 81, false, {}};
        int rows = 0;
        size_t next = i;
        for (; next < lines.size() && rows < 9; next++) {
            if (lines[next].kind == RULE) continue;
            if (lines[next].kind != ROW) break;
            std::memcpy(grid.cells + rows * 9, lines[next].cells, 9);
            rows++;
        }
        if (rows == 9) {
            any_puzzle = true;
        } else {
            grid = {'r', number, rows, false, {}};
        }
        findings.push_back(grid);
        i = next - 1;  // the line that ended the grid is judged on its own next
    }
    if (any_puzzle || !any_line) return findings;

    grid_data = data;
    grid_size = size;
    grid_position = 0;
    CellReader reader;
    const int8_t untouched = 100;
    for (int8_t& cell : board.cells) cell = untouched;
    if (read_cells(next_grid_byte, reader)) {
        Finding puzzle = {'p', 1, 81, false, {}};
        std::memcpy(puzzle.cells, board.cells, 81);
        return {puzzle};
    }
    return {{'g', 1, reader.cells, reader.saw_dot, {}}};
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

void check_reading(std::FILE* input, const std::vector<Finding>& expected, size_t size) {
    CHECK(input != nullptr);
    found.clear();
    bytes_reported = 0;
    CHECK(read_puzzle_source(input, recorder) == 0);
    std::fclose(input);
    CHECK(bytes_reported == size);
    CHECK(found.size() == expected.size());
    for (size_t i = 0; i < found.size(); i++) CHECK(same(found[i], expected[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Finding> expected = model(data, size);

    // A seekable stream over a copy (fmemopen wants a buffer it may write).
    static uint8_t copy[1 << 16];
    if (size > sizeof copy) return 0;
    std::memcpy(copy, data, size);
    check_reading(fmemopen(copy, size, "rb"), expected, size);

    Unseekable stream = {data, size, 0};
    check_reading(fopencookie(&stream, "rb", {read_unseekable, nullptr, nullptr, nullptr}),
                  expected, size);
    return 0;
}
