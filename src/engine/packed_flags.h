// Reading the candidate grid many flags at a time.
//
// The nine flags of a cell lie side by side in the grid, digit fastest, so one 64-bit load
// takes the flags of digits 0..7 of the cell, one per byte, and digit 8 is the byte after:
//
//   flags of one cell:   [ d0 d1 d2 d3 d4 d5 d6 d7 ] [ d8 ]
//                          one 64-bit word             one byte
//                          (byte d at bits 8d..8d+7)
//
// Two ways to use such words:
// - Counts. Adding the words of several cells adds every byte on its own: a flag is 0 or 1
//   and a unit has nine cells, so a byte never passes 9 and never carries into the next.
//   The sum holds the count of each digit over those cells, the same count that adding
//   the flags one by one would make, and a few bit operations ask all eight at once.
//   Sixteen bytes in a vector register (ByteLanes) add the same way, twice as many at once.
// - Digit sets. The eight bytes of a word, gathered into eight bits, and the ninth flag
//   give the candidates of a cell as nine bits, bit d for digit d; unions and
//   intersections of cells are then single operations.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "model/bits.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte d of a word must be digit d");

// Eight flags (or counts) from `bytes` on, byte i at bits 8i..8i+7.
inline uint64_t load_word(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Bit i set when byte i is 1; every byte must be 0 or 1. The product moves byte i's bit
// to bit 56 + i, and no two of its partial products meet.
inline unsigned bytes_to_bits(uint64_t bytes) {
    assert((bytes & ~0x0101010101010101) == 0);
    return static_cast<unsigned>((bytes * 0x0102040810204080) >> 56);
}

// 0x80 in each byte of `counts` that equals n, 0 in the others (bytes and n below 0x80).
inline uint64_t bytes_equal_to(uint64_t counts, int n) {
    const uint64_t low_bits = 0x0101010101010101;
    const uint64_t high_bits = low_bits << 7;
    assert((counts & high_bits) == 0 && n >= 0 && n < 0x80);
    // Bytes equal to n become 0. Setting each byte's high bit before subtracting 1 keeps
    // every byte from borrowing, so only a byte that was 0 loses its high bit.
    const uint64_t differ = counts ^ (low_bits * static_cast<uint64_t>(n));
    return ~((differ | high_bits) - low_bits) & high_bits;
}

// Sixteen bytes in one vector register (GCC and Clang vector extensions): adding two adds
// each byte on its own, as with words, and comparing gives 0xff in each byte that matches.
typedef uint8_t ByteLanes __attribute__((vector_size(16)));

inline ByteLanes load_lanes(const uint8_t* bytes) {
    ByteLanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

// The position (0..15) of the first byte of `lanes` equal to n, or -1 when none is.
inline int first_lane_equal_to(ByteLanes lanes, uint8_t n) {
    const ByteLanes equal = lanes == n;
    uint64_t halves[2];
    std::memcpy(halves, &equal, sizeof halves);
    if (halves[0] != 0) return lowest_bit64(halves[0]) / 8;
    if (halves[1] != 0) return 8 + lowest_bit64(halves[1]) / 8;
    return -1;
}

// --- Counts

struct DigitCounts {
    uint64_t digits_0_to_7 = 0;  // byte d: how many of the cells hold digit d
    int digit_8 = 0;
};

// Adds the nine flags of one cell (a pointer to its digit 0).
inline void add_cell(DigitCounts& count, const uint8_t* flags) {
    assert(flags[8] <= 1);
    count.digits_0_to_7 += load_word(flags);
    count.digit_8 += flags[8];
    // A byte past 15 would be a flag above 1 or more than a unit's cells: its count could
    // carry into the next digit's.
    assert((count.digits_0_to_7 & 0xf0f0f0f0f0f0f0f0) == 0 && count.digit_8 <= 9);
}

// Bit d set when the count of digit d is exactly n (0..9).
inline unsigned digits_counted(const DigitCounts& count, int n) {
    const uint64_t equal = bytes_equal_to(count.digits_0_to_7, n);
    return bytes_to_bits(equal >> 7) | (count.digit_8 == n) << 8;
}

// How many of the nine flags of one cell are set.
inline int flags_in_cell(const uint8_t* flags) {
    assert((load_word(flags) & ~0x0101010101010101) == 0 && flags[8] <= 1);
    // The multiplication adds all eight bytes into the top one (at most 8: no carry).
    return static_cast<int>((load_word(flags) * 0x0101010101010101) >> 56) + flags[8];
}

// --- Digit sets

// The candidates of one cell (a pointer to its digit 0).
inline unsigned cell_digits(const uint8_t* flags) {
    assert(flags[8] <= 1);
    return bytes_to_bits(load_word(flags)) | flags[8] << 8;
}

// The lowest digit in a non-empty set.
inline int lowest_digit(unsigned digits) {
    assert(digits < 1u << 9);
    return lowest_bit(digits);
}

// The digits that lie in exactly one of three sets.
inline unsigned in_exactly_one(unsigned a, unsigned b, unsigned c) {
    return (a ^ b ^ c) & ~(a & b & c);
}

// The candidates of all 81 cells, read from the grid in one pass.
struct CellDigits {
    uint16_t at[9][9];  // [row][column]
};

inline CellDigits read_cell_digits(const uint8_t (&flags)[729]) {
    CellDigits cells;
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            cells.at[row][column] =
                static_cast<uint16_t>(cell_digits(&flags[row * 81 + column * 9]));
        }
    }
    return cells;
}
