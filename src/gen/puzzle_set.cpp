/*
 * Remembers the puzzles a run has written so it can tell a repeat. Each puzzle is packed into a
 * six-word key that is hashed and compared word by word.
 */
#include "gen/puzzle_set.h"

bool PuzzleKey::operator==(const PuzzleKey& other) const {
    for (int i = 0; i < 6; i++) {
        if (words[i] != other.words[i]) return false;
    }
    return true;
}

std::size_t PuzzleKeyHash::operator()(const PuzzleKey& key) const {
    uint64_t hash = 0;
    for (const uint64_t word : key.words) hash = (hash ^ word) * 0x9e3779b97f4a7c15;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

uint64_t puzzle_set_room(uint64_t memory) {
    const uint64_t address_space = SIZE_MAX;
    if (memory == 0 || memory > address_space) memory = address_space;
    // Dividing by the upper bound per puzzle gives 10 puzzles for 1000 bytes.
    return memory / PUZZLE_SET_BYTES_PER_PUZZLE;
}

bool add_new_puzzle(PuzzleSet& puzzles, const Board& puzzle) {
    PuzzleKey key = {};
    for (int cell = 0; cell < 81; cell++) {
        const uint64_t value = static_cast<uint64_t>(puzzle.cells[cell] + 1);  // 0 empty
        // A cell from -1 to 8 becomes 0 to 9, which fits in four bits. Cell 80 lands in word 5 at
        // bits 0 to 3.
        key.words[cell / 16] |= value << (cell % 16 * 4);
    }
    return puzzles.insert(key).second;
}
