// The bit helpers of the engine and the solver, spelt once. Digit sets are 9 bits (bit d
// for digit d), cell sets 27 or 81 bits; each function says what it takes.
#pragma once

#include <cassert>
#include <cstdint>

// Whether exactly one bit is set.
constexpr bool has_one_bit(uint64_t bits) {
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// The index of the lowest set bit; the set must not be empty (counting the trailing zeros
// of 0 is undefined).
inline int lowest_bit(uint32_t bits) {
    assert(bits != 0);
    return __builtin_ctz(bits);
}

inline int lowest_bit64(uint64_t bits) {
    assert(bits != 0);
    return __builtin_ctzll(bits);
}

// The number of bits set. GCC turns __builtin_popcount into a library call on the baseline
// x86-64, so the bits are added side by side: pairs, nibbles, bytes.
inline int count_bits(uint64_t bits) {
    const uint64_t pairs = bits - (bits >> 1 & 0x5555555555555555);
    const uint64_t nibbles = (pairs & 0x3333333333333333) + (pairs >> 2 & 0x3333333333333333);
    const uint64_t bytes = (nibbles + (nibbles >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return static_cast<int>(bytes * 0x0101010101010101 >> 56);
}
