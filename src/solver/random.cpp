#include "solver/random.h"

static uint64_t rotate_left(uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

// SplitMix64: consecutive values of `state` give well-mixed, distinct outputs, so even
// seeds 0, 1, 2 start xoshiro far apart (and never in its all-zero state).
static uint64_t split_mix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

void seed_random_source(RandomSource& random, uint64_t seed) {
    for (uint64_t& word : random.state) word = split_mix(seed);
}

uint64_t next_random(RandomSource& random) {
    uint64_t* s = random.state;
    const uint64_t result = rotate_left(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotate_left(s[3], 45);
    return result;
}

int random_below(RandomSource& random, int bound) {
    // Numbers at or above the last whole multiple of bound would favour the low results.
    const uint64_t range = static_cast<uint64_t>(bound);
    const uint64_t usable = UINT64_MAX - UINT64_MAX % range;
    uint64_t x;
    do {
        x = next_random(random);
    } while (x >= usable);
    return static_cast<int>(x % range);
}

void shuffle(RandomSource& random, int* items, int count) {
    for (int i = count - 1; i > 0; i--) {
        const int j = random_below(random, i + 1);
        const int kept = items[i];
        items[i] = items[j];
        items[j] = kept;
    }
}
