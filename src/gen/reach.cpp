/*
 * Holds one measured row for each class and symmetry. givens_reach finds the row, share_reaching
 * estimates how many fitting tries reach a count of givens, expected_tries divides the tries for
 * one fit by that share, and default_max_tries scales the result up for the count.
 */
#include "gen/reach.h"

#include <cassert>
#include <cmath>

// bench/givens_reach 40 1, on the development machine: 40 s a class, 123 to 43,962
// fitting tries each.
static const GivensReach REACH[] = {
    {NEEDS_ANY, SYMMETRY_HALF_TURN, 1.3, 28, 81, 24, 81},
    {NEEDS_ANY, SYMMETRY_NONE, 1.6, 24, 81, 22, 81},
    {NEEDS_SINGLES, SYMMETRY_HALF_TURN, 1.5, 28, 81, 24, 81},
    {NEEDS_SINGLES, SYMMETRY_NONE, 2.4, 24, 81, 22, 81},
    {NEEDS_BOX_LINE, SYMMETRY_HALF_TURN, 14.4, 27, 39, 24, 53},
    {NEEDS_BOX_LINE, SYMMETRY_NONE, 8.4, 24, 51, 22, 62},
    {NEEDS_TWINS, SYMMETRY_HALF_TURN, 455.3, 28, 42, 24, 58},
    {NEEDS_TWINS, SYMMETRY_NONE, 249.3, 25, 54, 23, 62},
    {NEEDS_BOTH, SYMMETRY_HALF_TURN, 42.2, 27, 37, 24, 49},
    {NEEDS_BOTH, SYMMETRY_NONE, 19.5, 24, 48, 22, 57},
    {NEEDS_HIDDEN_PAIRS, SYMMETRY_HALF_TURN, 39.7, 27, 37, 24, 49},
    {NEEDS_HIDDEN_PAIRS, SYMMETRY_NONE, 17.4, 24, 48, 22, 61},
};

const GivensReach& givens_reach(Needs needs, Symmetry symmetry) {
    for (const GivensReach& reach : REACH) {
        if (reach.needs == needs && reach.symmetry == symmetry) return reach;
    }
    // Reached only for a pair missing from REACH; without asserts the first row is returned.
    assert(false && "every class and symmetry is measured");
    return REACH[0];
}

// The share of fitting tries that reach `givens`: a half inside the common range, falling
// (on a log scale) to a hundredth at the ends of the rare one.
static double share_reaching(const GivensReach& reach, int givens) {
    // Box-line with half-turn has a common range of 27 to 39 and a rare range of 24 to 53. For 46,
    // span is 53 - 39 = 14 and from_rare_end is 7, so position is 0.5 and the share is 0.01 ×
    // 50^0.5 ≈ 0.071. Position 0 gives 0.01 and position 1 gives 0.5, so the curve meets the
    // common range without a jump.
    if (givens == 0 || (givens >= reach.half_low && givens <= reach.half_high)) return 0.5;
    if (givens < reach.lowest || givens > reach.highest) return 0.0;
    const bool below = givens < reach.half_low;
    const int span = below ? reach.half_low - reach.lowest : reach.highest - reach.half_high;
    const int from_rare_end = below ? givens - reach.lowest : reach.highest - givens;
    // span is 0 when a common end equals the rare end; a position of 1 then yields 0.5.
    const double position = span > 0 ? static_cast<double>(from_rare_end) / span : 1.0;
    return 0.01 * std::pow(50.0, position);
}

double expected_tries(const GivensReach& reach, int givens) {
    const double share = share_reaching(reach, givens);
    // For 0 givens the tries for one fit stand alone, with no division by the 0.5 share.
    return share > 0 ? reach.tries_a_fit / (givens == 0 ? 1.0 : share) : 0.0;
}

uint64_t default_max_tries(const GivensReach& reach, int givens, uint64_t count) {
    const double a_puzzle = std::fmax(1000.0, 100.0 * expected_tries(reach, givens));
    const double tries = a_puzzle * static_cast<double>(count);
    // 1.8e19 lies just under 2^64, and converting a larger double to uint64_t is undefined, so the
    // result saturates. For 46 givens as above: 14.4 / 0.071 ≈ 204, and a hundred times that is
    // about 20,400 tries a puzzle.
    return tries >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(tries);
}
