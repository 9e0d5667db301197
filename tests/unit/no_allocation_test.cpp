// The model, the reader, the views and the engine work in fixed tables: a whole narration
// without a single allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "collection/puzzle_source.h"
#include "console/key_prompt.h"
#include "console/output.h"
#include "console/reports.h"
#include "console/views.h"
#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "model/puzzle_text.h"
#include "rate/csv.h"
#include "rating/rating.h"
#include "tested_session.h"

// Every allocation of the process counts: malloc, calloc and realloc (operator new and the
// C library come through them too). AddressSanitizer brings its own malloc, so under it
// its allocation hook counts instead.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNT_WITH_SANITIZER_HOOK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define COUNT_WITH_SANITIZER_HOOK 1
#endif

namespace {
std::atomic<long> allocations{0};
}  // namespace

#ifdef COUNT_WITH_SANITIZER_HOOK
#include <sanitizer/allocator_interface.h>

static void count_allocation(const volatile void*, std::size_t) {
    allocations++;
}
static void ignore_free(const volatile void*) {}
[[maybe_unused]] static const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_free);
#else
// glibc's own allocator under its other names: these replace malloc, calloc and realloc
// for the whole process, and free still fits what they return.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
    allocations++;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    allocations++;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, std::size_t size) noexcept {
    allocations++;
    return __libc_realloc(memory, size);
}
#endif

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

// The count sees each way of taking memory, so a zero below means something.
TEST(NoAllocation, EveryAllocatorIsCounted) {
    void* volatile memory = nullptr;
    const long before = allocations;
    memory = std::malloc(16);
    memory = std::realloc(memory, 4096);
    std::free(memory);
    memory = std::calloc(4, 16);
    std::free(memory);
    const std::string text(100, 'x');  // operator new
    EXPECT_EQ(allocations - before, 4);
}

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
void ignore_short_rows(void*, uint64_t, int) {}
void ignore_unlisted(void*, uint64_t, uint64_t, uint64_t) {}
void ignore_bad_row(void*, uint64_t, int, bool) {}
void ignore_coach_reading(void*) {}
void ignore_bytes_read(void*, uint64_t) {}

// The rater reads, rates and formats puzzle after puzzle in its fixed tables too.
TEST(NoAllocation, RatingACollection) {
    std::FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    // Each puzzle on a line, and again as a grid of nine rows under a heading.
    for (int i = 0; i < 200; i++) {
        std::fprintf(input, "%s # %d\n12\nGrid %d\n", PUZZLE, i, i);
        for (int row = 0; row < 9; row++) std::fprintf(input, "%.9s\n", PUZZLE + row * 9);
    }
    std::rewind(input);
    const SourceSink sink = {
        nullptr,        rate_and_format, ignore_short_line,    ignore_short_rows,
        ignore_bad_row, ignore_unlisted, ignore_coach_reading, ignore_bytes_read};
    puzzles_rated = 0;
    const long before = allocations;

    PuzzleReader reader;
    EXPECT_EQ(read_puzzle_source(reader, input, sink), 0);

    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(puzzles_rated, 400);
    std::fclose(input);
}

}  // namespace
