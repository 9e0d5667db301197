// The puzzles a run has written, so that it writes none twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "model/puzzle.h"

// A puzzle packed four bits a cell, sixteen cells a word.
struct PuzzleKey {
    uint64_t words[6];
    bool operator==(const PuzzleKey& other) const;
};

struct PuzzleKeyHash {
    std::size_t operator()(const PuzzleKey& key) const;
};

using PuzzleSet = std::unordered_set<PuzzleKey, PuzzleKeyHash>;

// Adds the puzzle; false when it was there already.
bool add_new_puzzle(PuzzleSet& puzzles, const Board& puzzle);

// What the set takes a puzzle, at most: the key, the node's link and kept hash, the
// allocator's header, and a bucket or two (two just after the table has grown).
enum { PUZZLE_SET_BYTES_PER_PUZZLE = 100 };

// How many puzzles a set can keep in `memory` bytes (0: as many as the address space holds).
uint64_t puzzle_set_room(uint64_t memory);
