// The model, the reader, the views and the engine work in fixed tables: a whole narration
// without a single allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/key_prompt.h"
#include "console/output.h"
#include "console/reports.h"
#include "console/views.h"
#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "model/puzzle_text.h"
#include "rate/csv.h"
#include "rate/puzzle_source.h"
#include "rate/rating.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations++;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// A puzzle that needs box-line eliminations and hidden pairs before it runs out of hints.
const char* const PUZZLE =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";
const char* next_puzzle_byte;

int puzzle_byte() {
    return *next_puzzle_byte ? static_cast<unsigned char>(*next_puzzle_byte++) : -1;
}
int no_terminal() {
    return -1;
}
void discard(const char*, std::size_t) {}

TEST(NoAllocation, WholeNarrationOfAnAdvancedPuzzle) {
    const HintDialogue* const silent = hint_dialogue;
    output_sink = discard;
    key_source = no_terminal;
    last_key = ' ';
    hint_dialogue = &console_dialogue;
    const long before = allocations;

    next_puzzle_byte = PUZZLE;
    CellReader reader;
    ASSERT_EQ(read_cells(puzzle_byte, reader), 1);
    derive_candidates();
    show_board();
    int hints = 0;
    for (;;) {
        show_candidates();
        int row = 0, column = 0, digit = 0;
        const HintKind kind = find_hint(row, column, digit);
        wait_key();
        if (kind == HINT_SOLVED || kind == HINT_NONE) break;
        print_text(TEXT_ONLY_VALUE_CELL, row + 1, column + 1, digit + 1);
        place_digit(row, column, digit);
        hints++;
    }

    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(hints, 20);
    hint_dialogue = silent;
}

int puzzles_rated;

void rate_and_format(void*, uint64_t line, const Board& cells) {
    Rating rating;
    rate_puzzle(cells, rating);
    char row[CSV_ROW_TAIL_MAX];
    if (format_csv_row_tail(row, line, cells, rating) > 81) puzzles_rated++;
}
void ignore_short_line(void*, uint64_t, int) {}
void ignore_unlisted(void*, uint64_t, uint64_t, uint64_t) {}
void ignore_short_grid(void*, const CellReader&) {}
void ignore_bytes_read(void*, uint64_t) {}

// The rater reads, rates and formats puzzle after puzzle in its fixed tables too.
TEST(NoAllocation, RatingACollection) {
    std::FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    for (int i = 0; i < 200; i++) std::fprintf(input, "%s # %d\n12\n", PUZZLE, i);
    std::rewind(input);
    const SourceSink sink = {nullptr,         rate_and_format,   ignore_short_line,
                             ignore_unlisted, ignore_short_grid, ignore_bytes_read};
    puzzles_rated = 0;
    const long before = allocations;

    EXPECT_EQ(read_puzzle_source(input, sink), 0);

    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(puzzles_rated, 200);
    std::fclose(input);
}

}  // namespace
