// The collection reader on collections written from puzzles it is told of: random layouts
// it knows (a line of 81, nine rows plain, spaced in bands under rules, framed, lettered),
// random mutations (a row dropped, a cell dropped, a row indented, rules redrawn), random
// separators (blank lines, headings and lines in Japanese, comments) and line ends, in
// every encoding (UTF-8 with or without its mark, UTF-16 either way round with or without
// one, Shift_JIS). Every puzzle found is one written whole, on the line of its first row;
// every one written whole is found; every one that lost a row or a cell is reported at
// its own first line, and nothing else is reported. (Only the whole input read the
// coach's way may hold another puzzle, alone.)
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "collection/puzzle_source.h"

namespace {

enum Layout { LINE_OF_81, PLAIN_ROWS, BANDS, FRAMED, LETTERED, LAYOUT_COUNT };
enum Mutation { WHOLE, DROP_ONE, INDENT_A_ROW, REDRAW_RULES, MUTATION_COUNT };

struct Written {
    std::string cells;  // "0".."9", 81 of them
    uint64_t first_line;
    bool whole;
};

// The text in UTF-8 (ASCII, U+3000 and the two kanji of the heading "問題"), a line each.
struct Collection {
    std::vector<std::string> lines;
    std::vector<Written> puzzles;
};

const char IDEOGRAPHIC_SPACE[] = "\u3000";

std::string spaced_row(const std::string& row, char rule) {
    std::string text;
    for (int column = 0; column < 9; column++) {
        if (column == 3 || column == 6) text += std::string(" ") + rule;
        text += std::string(column == 0 ? "" : " ") + (row[column] == '0' ? '.' : row[column]);
    }
    return text;
}

// The lines of one puzzle in `layout`; `first_row` gets the index of its first row's line.
std::vector<std::string> lay_out(const std::string& cells, Layout layout, char rule,
                                 size_t& first_row) {
    std::vector<std::string> lines;
    first_row = 0;
    if (layout == LINE_OF_81) return {cells};
    if (layout == FRAMED) {
        lines.push_back("+-------+-------+-------+");
        first_row = 1;
    }
    for (int row = 0; row < 9; row++) {
        const std::string digits = cells.substr(row * 9, 9);
        if (row > 0 && row % 3 == 0 && (layout == BANDS || layout == FRAMED)) {
            lines.push_back(std::string(7, '-') + rule + std::string(7, '-') + rule +
                            std::string(7, '-'));
        }
        if (layout == PLAIN_ROWS) lines.push_back(digits);
        if (layout == BANDS) lines.push_back(spaced_row(digits, '|'));
        if (layout == FRAMED) lines.push_back("| " + spaced_row(digits, '|') + " |");
        if (layout == LETTERED) lines.push_back(std::string(1, char('A' + row)) + " " + digits);
    }
    if (layout == FRAMED) lines.push_back("+-------+-------+-------+");
    return lines;
}

bool is_row_line(const std::string& line) {
    int cells = 0;
    for (const char c : line) cells += (c >= '0' && c <= '9') || c == '.';
    return cells > 0 && line.find('+') == std::string::npos &&
           line.find("---") == std::string::npos;
}

// Changes one puzzle's lines; false when it is no longer whole (a row or a cell gone).
bool mutate(std::vector<std::string>& lines, size_t& first_row, Mutation mutation,
            FuzzedDataProvider& data) {
    std::vector<size_t> rows;
    for (size_t i = 0; i < lines.size(); i++) {
        if (is_row_line(lines[i])) rows.push_back(i);
    }
    const size_t pick = rows[data.ConsumeIntegralInRange<size_t>(0, rows.size() - 1)];
    switch (mutation) {
        case DROP_ONE:
            if (rows.size() == 1) {  // a line of 81: one cell less
                lines[pick].erase(data.ConsumeIntegralInRange<size_t>(0, 80), 1);
                return false;
            }
            lines.erase(lines.begin() + static_cast<long>(pick));
            if (pick == rows[0]) first_row = rows[1] - 1;
            return false;
        case INDENT_A_ROW:
            lines[pick] = std::string(data.ConsumeIntegralInRange<size_t>(1, 4), ' ') + lines[pick];
            return true;
        case REDRAW_RULES:
            for (std::string& line : lines) {
                if (is_row_line(line)) continue;
                for (char& c : line) c = c == '-' ? '=' : c == '+' ? '*' : c;
            }
            return true;
        case WHOLE:
        case MUTATION_COUNT:
            break;
    }
    return true;
}

std::string separator(FuzzedDataProvider& data, int number) {
    switch (data.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            return "";
        case 1:
            return "Grid " + std::to_string(number);
        case 2:
            return std::string(IDEOGRAPHIC_SPACE) + "\u554f\u984c " + std::to_string(number);
        case 3:
            return "% puzzle " + std::to_string(number);
        default:
            return IDEOGRAPHIC_SPACE;
    }
}

Collection write_collection(FuzzedDataProvider& data) {
    Collection collection;
    const int count = data.ConsumeIntegralInRange<int>(1, 4);
    for (int number = 1; number <= count; number++) {
        std::string cells;
        for (int i = 0; i < 81; i++) {
            cells += static_cast<char>('0' + data.ConsumeIntegralInRange<int>(0, 9));
        }
        const auto layout =
            static_cast<Layout>(data.ConsumeIntegralInRange<int>(0, LAYOUT_COUNT - 1));
        const auto mutation =
            static_cast<Mutation>(data.ConsumeIntegralInRange<int>(0, MUTATION_COUNT - 1));
        const char rule = data.ConsumeBool() ? '+' : '|';
        // Each puzzle apart from the last: grids back to back are not told apart.
        if (number > 1 || data.ConsumeBool()) collection.lines.push_back(separator(data, number));
        size_t first_row;
        std::vector<std::string> lines = lay_out(cells, layout, rule, first_row);
        const bool whole = mutate(lines, first_row, mutation, data);
        collection.puzzles.push_back({cells, collection.lines.size() + first_row + 1, whole});
        collection.lines.insert(collection.lines.end(), lines.begin(), lines.end());
    }
    return collection;
}

// UTF-8 text of ASCII and the few characters above, as code points.
std::vector<unsigned> code_points(const std::string& text) {
    std::vector<unsigned> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            points.push_back(byte);
            i++;
        } else {
            points.push_back(((byte & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                             (text[i + 2] & 0x3F));
            i += 3;
        }
    }
    return points;
}

std::string encode(const std::string& text, int encoding) {
    if (encoding == 0) return text;
    if (encoding == 1) return "\xef\xbb\xbf" + text;
    std::string bytes;
    if (encoding == 2) bytes = "\xff\xfe";
    if (encoding == 3) bytes = "\xfe\xff";
    for (const unsigned point : code_points(text)) {
        const char high = static_cast<char>(point >> 8);
        const char low = static_cast<char>(point & 0xFF);
        if (encoding == 2 || encoding == 4) bytes += std::string(1, low) + high;
        if (encoding == 3 || encoding == 5) bytes += std::string(1, high) + low;
        if (encoding == 6) {
            if (point < 0x80) bytes += low;
            if (point == 0x3000) bytes += "\x81\x40";
            if (point == 0x554f) bytes += "\x96\xe2";
            if (point == 0x984c) bytes += "\x91\xe8";
        }
    }
    return bytes;
}

struct Found {
    std::vector<Written> puzzles;
    std::vector<uint64_t> reported;
    bool coach_reading = false;
};

Found found;

void on_puzzle(void*, uint64_t line, const Board& cells) {
    std::string digits;
    for (const int8_t cell : cells.cells) digits += static_cast<char>('1' + cell);
    found.puzzles.push_back({digits, line, true});
}
void on_short(void*, uint64_t line, int) {
    found.reported.push_back(line);
}
void on_bad_row(void*, uint64_t line, int, bool) {
    found.reported.push_back(line);
}
void on_unlisted(void*, uint64_t, uint64_t, uint64_t) {
    CHECK(false);  // too few lines to fill the store
}
void on_coach_reading(void*) {
    found.coach_reading = true;
}
void on_bytes(void*, uint64_t) {}

const SourceSink recorder = {nullptr,    on_puzzle,   on_short,         on_short,
                             on_bad_row, on_unlisted, on_coach_reading, on_bytes};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Collection collection = write_collection(data);
    const char* const ends[] = {"\n", "\r\n", "\r"};
    const char* end = ends[data.ConsumeIntegralInRange<int>(0, 2)];
    std::string text;
    for (const std::string& line : collection.lines) text += line + end;
    std::string input = encode(text, data.ConsumeIntegralInRange<int>(0, 6));

    found = Found{};
    static PuzzleReader reader;
    std::FILE* stream = fmemopen(&input[0], input.size(), "rb");
    CHECK(stream != nullptr);
    CHECK(read_puzzle_source(reader, stream, recorder) == 0);
    std::fclose(stream);

    if (found.coach_reading) {
        CHECK(found.puzzles.size() == 1);
        return 0;
    }
    std::vector<uint64_t> expected_reports;
    size_t next = 0;
    for (const Written& written : collection.puzzles) {
        if (!written.whole) {
            expected_reports.push_back(written.first_line);
            continue;
        }
        CHECK(next < found.puzzles.size());
        CHECK(found.puzzles[next].cells == written.cells);
        CHECK(found.puzzles[next].first_line == written.first_line);
        next++;
    }
    CHECK(next == found.puzzles.size());
    CHECK(found.reported == expected_reports);
    return 0;
}
