/*
 * Formats the rater's CSV output. The source field is written through a ByteWriter. The numeric
 * row tail and the summary row are built into caller buffers by `append_number` and `append_word`,
 * which put a comma before each field. `csv_source_length` counts exactly the bytes
 * `write_csv_source` writes, so a caller can size a write before making it.
 */
#include "rate/csv.h"

#include <cassert>
#include <cstring>

#include "cli/messages.h"

const char CSV_HEADER[] =
    "source,line,puzzle,verdict,valid,hints,column_singles,row_singles,box_singles,"
    "only_values,advanced,box_line,hidden_pairs,empty_left,solutions\n";

void write_csv_source(ByteWriter write, const char* name) {
    // Only a comma or a double quote in the name quotes the field; control bytes are escaped
    // either way.
    const bool quoted = std::strpbrk(name, ",\"") != nullptr;
    if (quoted) write("\"", 1);
    // Runs of bytes that stand as they are go out whole, a quote ending its run doubled.
    const char* run = name;
    for (const char* c = name; *c != '\0'; c++) {
        char escape[5];
        const char* escaped = escape_of_name_byte(static_cast<unsigned char>(*c), escape);
        // An empty escape marks a byte that stands as it is; it stays in the current run unless it
        // is a quote.
        if (*escaped == '\0' && *c != '"') continue;
        // The run before the byte goes out, then its escape or a doubled quote. For example, a"b
        // writes `"`, `a`, `""`, `b` and `"`, giving "a""b" in quotes.
        write(run, static_cast<std::size_t>(c - run));
        write(*escaped != '\0' ? escaped : "\"\"", *escaped != '\0' ? std::strlen(escaped) : 2);
        run = c + 1;
    }
    write(run, std::strlen(run));
    if (quoted) write("\"", 1);
}

std::size_t csv_source_length(const char* name) {
    std::size_t length = std::strpbrk(name, ",\"") != nullptr ? 2 : 0;
    for (const char* c = name; *c != '\0'; c++) {
        char escape[5];
        const char* escaped = escape_of_name_byte(static_cast<unsigned char>(*c), escape);
        // This must make the same choice for each byte as `write_csv_source`. For a"b: 2 for the
        // quotes + 1 + 2 + 1 = 6.
        length += *escaped != '\0' ? std::strlen(escaped) : *c == '"' ? 2 : 1;
    }
    return length;
}

// Appends "," and the decimal number; returns the new end.
static char* append_number(char* out, uint64_t number) {
    // Twenty digits hold the largest uint64_t.
    char digits[20];
    int count = 0;
    // The do-while writes "0" for zero. Digits are collected lowest first and then copied back
    // reversed: 305 is gathered as 5, 0, 3 and appended as ",305".
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    *out++ = ',';
    while (count > 0) *out++ = digits[--count];
    return out;
}

static char* append_word(char* out, const char* word) {
    *out++ = ',';
    const std::size_t length = std::strlen(word);
    std::memcpy(out, word, length);
    return out + length;
}

std::size_t format_csv_row_tail(char* out, uint64_t line, const Board& puzzle,
                                const Rating& rating) {
    // Precondition: a finished rating is always a valid one.
    assert(rating.valid || !rating.finished);
    // The tail opens with the comma that follows the source field written separately.
    char* end = append_number(out, line);
    *end++ = ',';
    for (const int8_t cell : puzzle.cells) *end++ = static_cast<char>('1' + cell);  // -1 gives '0'
    end = append_word(end, rating.finished ? "finished" : "stuck");
    end = append_word(end, rating.valid ? "yes" : "no");
    const int counts[] = {rating.hints,       rating.column_singles, rating.row_singles,
                          rating.box_singles, rating.only_values,    rating.advanced,
                          rating.box_line,    rating.hidden_pairs,   rating.empty_left,
                          rating.solutions};
    for (const int count : counts) end = append_number(end, static_cast<uint64_t>(count));
    *end++ = '\n';
    return static_cast<std::size_t>(end - out);
}

const char SUMMARY_HEADER[] =
    "rated,finished,stuck,invalid,skipped,unread_inputs,basic_moves,box_line,twins,both,"
    "needs_more\n";

std::size_t format_summary_row(char* out, const RunTotals& totals) {
    // The order of `counts` must match the columns of SUMMARY_HEADER, with classes 0 to 4 as the
    // last five.
    static_assert(CLASS_COUNT == 5, "a column for each class");
    const uint64_t counts[] = {totals.rated,      totals.finished,   totals.stuck,
                               totals.invalid,    totals.skipped,    totals.unreadable_files,
                               totals.classes[0], totals.classes[1], totals.classes[2],
                               totals.classes[3], totals.classes[4]};
    char* end = out;
    for (const uint64_t count : counts) end = append_number(end, count);
    *end++ = '\n';
    // The first number's comma is none of the row's.
    std::memmove(out, out + 1, static_cast<std::size_t>(end - out - 1));
    // The length leaves out the dropped comma. Counts 3 and 0 build ",3,0\n" (5 bytes), which
    // becomes "3,0\n" with length 4.
    return static_cast<std::size_t>(end - out - 1);
}
