// A random source whose numbers are the same on every platform and with every standard
// library: xoshiro256** (Blackman and Vigna), its state spread from one 64-bit seed by
// SplitMix64, and bounded numbers drawn without modulo bias. Puzzles made from a seed can
// then be made again anywhere.
#pragma once

#include <cstdint>

struct RandomSource {
    uint64_t state[4];
};

// The same seed always gives the same sequence.
void seed_random_source(RandomSource& random, uint64_t seed);

uint64_t next_random(RandomSource& random);

// A number from 0 to bound - 1, every one equally likely; bound must be 1 or more.
int random_below(RandomSource& random, int bound);

// Puts the `count` items in random order, every order equally likely (Fisher and Yates).
void shuffle(RandomSource& random, int* items, int count);
