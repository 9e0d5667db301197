// The model, the reader, the views and the engine work in fixed tables: a whole narration
// without a single allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "console/key_prompt.h"
#include "console/output.h"
#include "console/reports.h"
#include "console/views.h"
#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "model/puzzle_text.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations++;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// A puzzle that needs box-line eliminations and hidden pairs before it runs out of hints.
const char* const PUZZLE =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";
const char* next_puzzle_byte;

int puzzle_byte() { return *next_puzzle_byte ? static_cast<unsigned char>(*next_puzzle_byte++) : -1; }
int no_terminal() { return -1; }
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

}  // namespace
