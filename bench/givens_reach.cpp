// Measures, for each --needs and --symmetry of masumekuri-gen, how many givens its puzzles
// can have: the table in src/gen/reach.cpp comes from this.
//
//     givens_reach [SECONDS_A_CLASS] [SEED]
//
// Each try that fits the class is dug to its minimal puzzle (d givens), then givens are put
// back, in the generator's way, as long as any keeps the narration in the class (r givens at
// the end). A request for g givens succeeds from that try about when d <= g <= r. Prints one
// line a class: tries a fitting puzzle, the givens that at least half of the fitting tries
// reach (from..to) and those that at least one in a hundred reach, and the tries counted.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gen/generator.h"

namespace {

struct Sample {
    int dug;
    int reached;
};

int count_givens(const Board& puzzle) {
    int givens = 0;
    for (const int8_t cell : puzzle.cells) givens += cell >= 0;
    return givens;
}

// The share of samples from which a request for `givens` succeeds.
double share_reaching(const std::vector<Sample>& samples, int givens) {
    int reaching = 0;
    for (const Sample& sample : samples)
        reaching += sample.dug <= givens && givens <= sample.reached;
    return samples.empty() ? 0.0
                           : static_cast<double>(reaching) / static_cast<double>(samples.size());
}

// The lowest and highest givens reached by at least `share` of the samples.
void range_of(const std::vector<Sample>& samples, double share, int& low, int& high) {
    low = 0;
    high = 0;
    for (int givens = 17; givens <= 81; givens++) {
        if (share_reaching(samples, givens) < share) continue;
        if (low == 0) low = givens;
        high = givens;
    }
}

void measure(Needs needs, const char* needs_name, Symmetry symmetry, const char* symmetry_name,
             double seconds, RandomSource& random) {
    std::vector<Sample> samples;
    long tries = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        tries++;
        Board solution;
        Board puzzle;
        fill_grid(solution, random);
        dig(solution, symmetry, random, puzzle);
        if (narration_fits(puzzle, needs)) {
            Sample sample;
            sample.dug = count_givens(puzzle);
            put_back_givens(solution, symmetry, needs, 81, random, puzzle);
            sample.reached = count_givens(puzzle);
            samples.push_back(sample);
        }
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    int half_low;
    int half_high;
    int rare_low;
    int rare_high;
    range_of(samples, 0.5, half_low, half_high);
    range_of(samples, 0.01, rare_low, rare_high);
    const double per_fit =
        samples.empty() ? 0.0 : static_cast<double>(tries) / static_cast<double>(samples.size());
    std::printf(
        "%-12s %-9s tries/fit %8.1f  half %2d..%2d  1%% %2d..%2d  (%zu fits, %ld tries, %.0f "
        "us/try)\n",
        needs_name, symmetry_name, per_fit, half_low, half_high, rare_low, rare_high,
        samples.size(), tries, elapsed * 1e6 / static_cast<double>(tries));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    RandomSource random;
    seed_random_source(random, argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    const struct {
        Needs needs;
        const char* name;
    } classes[] = {{NEEDS_ANY, "any"},           {NEEDS_SINGLES, "singles"},
                   {NEEDS_BOX_LINE, "box-line"}, {NEEDS_TWINS, "twins"},
                   {NEEDS_BOTH, "both"},         {NEEDS_HIDDEN_PAIRS, "hidden-pairs"}};
    for (const auto& needs : classes) {
        measure(needs.needs, needs.name, SYMMETRY_HALF_TURN, "half-turn", seconds, random);
        measure(needs.needs, needs.name, SYMMETRY_NONE, "none", seconds, random);
    }
    return 0;
}
