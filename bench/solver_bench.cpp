// What one count of solutions (up to 2) costs, on puzzles of every sort: the collections in
// the repository, puzzles made by the generator (proper and minimal, with and without the
// half turn), the same with a given taken away (two solutions or more) or a wrong one added
// (none), qqwing's expert puzzles, the public sets of 17-given and of the hardest puzzles,
// and small puzzles without a solution that a search can stall on; and a complete grid from
// an empty board, the generator's first step. The puzzles are in files (bench/data), so
// that two builds of the solver can be timed on the same ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "gen/generator.h"
#include "puzzle_files.h"
#include "solver/solver.h"

namespace {

int first_given(const Board& puzzle) {
    int cell = 0;
    while (puzzle.cells[cell] < 0) cell++;
    return cell;
}

// Each puzzle without its first given: a second solution appears.
std::vector<Board> one_given_less(std::vector<Board> puzzles) {
    for (Board& puzzle : puzzles) puzzle.cells[first_given(puzzle)] = -1;
    return puzzles;
}

// Each puzzle with a wrong digit in an empty cell, one its units do not hold: no rule is
// broken, but the puzzle's one solution has another digit there, so none is left.
std::vector<Board> one_wrong_given(std::vector<Board> puzzles) {
    RandomSource random;
    seed_random_source(random, 1);
    for (Board& puzzle : puzzles) {
        Board solution = puzzle;
        fill_random_solution(solution, random);
        bool added = false;
        for (int cell = 0; cell < 81 && !added; cell++) {
            for (int digit = 0; digit < 9 && !added && puzzle.cells[cell] < 0; digit++) {
                if (digit == solution.cells[cell] || seen_by(puzzle, cell, digit)) continue;
                puzzle.cells[cell] = static_cast<int8_t>(digit);
                added = true;
            }
        }
    }
    return puzzles;
}

void count_each(benchmark::State& state, const std::vector<Board>* puzzles, int solutions,
                Counter count) {
    if (puzzles->empty()) {
        state.SkipWithError("no puzzles");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const int found = count((*puzzles)[next]);
        if (found != solutions) state.SkipWithError("a puzzle of the set has another count");
        benchmark::DoNotOptimize(found);
        next = next + 1 == puzzles->size() ? 0 : next + 1;
    }
    state.counters["puzzles"] = static_cast<double>(puzzles->size());
}

// Each round times every puzzle of the set alone, in processor time (on a busy machine the
// wall clock counts other programs' turns); each puzzle keeps its fastest time.
void time_worst(benchmark::State& state, const std::vector<Board>* puzzles, Counter count) {
    if (puzzles->empty()) {
        state.SkipWithError("no puzzles");
        return;
    }
    std::vector<double> fastest(puzzles->size(), 1e30);
    for (auto _ : state) {
        for (std::size_t i = 0; i < puzzles->size(); i++) {
            const std::clock_t start = std::clock();
            benchmark::DoNotOptimize(count((*puzzles)[i]));
            const double took = 1e6 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            fastest[i] = std::min(fastest[i], took);
        }
    }
    double total = 0;
    for (const double time : fastest) total += time;
    state.counters["puzzles"] = static_cast<double>(puzzles->size());
    state.counters["worst_us"] = *std::max_element(fastest.begin(), fastest.end());
    state.counters["mean_us"] = total / static_cast<double>(fastest.size());
}

void fill_empty_board(benchmark::State& state) {
    RandomSource random;
    seed_random_source(random, 1);
    for (auto _ : state) {
        Board grid;
        fill_grid(grid, random);
        benchmark::DoNotOptimize(grid);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<Board> collection = load_puzzles(PUZZLES_DIR "/benchmark.txt");
    static const std::vector<Board> soundness =
        load_puzzles(TEST_DATA_DIR "/soundness_puzzles.txt");
    static const std::vector<Board> half_turn =
        load_puzzles(BENCH_DATA_DIR "/generated_half_turn.txt");
    static const std::vector<Board> no_symmetry =
        load_puzzles(BENCH_DATA_DIR "/generated_no_symmetry.txt");
    static const std::vector<Board> two_or_more = one_given_less(no_symmetry);
    static const std::vector<Board> unsolvable = one_wrong_given(no_symmetry);
    static const std::vector<Board> expert = load_puzzles(BENCH_DATA_DIR "/qqwing_expert.txt");
    static const std::vector<Board> clue17 = load_puzzles(BENCH_DATA_DIR "/clue17.txt");
    static const std::vector<Board> hardest = load_puzzles(BENCH_DATA_DIR "/hardest_1905.txt");
    static const std::vector<Board> small_unsolvable =
        load_puzzles(BENCH_DATA_DIR "/unsolvable_small.txt");
    static const std::vector<Board> stalls = load_puzzles(TEST_DATA_DIR "/stall_puzzles.txt");
    const struct {
        const char* name;
        const std::vector<Board>* puzzles;
        int solutions;
    } sets[] = {
        {"count/benchmark.txt", &collection, 1},
        {"count/soundness_puzzles.txt", &soundness, 1},
        {"count/generated_half_turn", &half_turn, 1},
        {"count/generated_no_symmetry", &no_symmetry, 1},
        {"count/generated_one_given_less", &two_or_more, 2},
        {"count/generated_one_wrong_given", &unsolvable, 0},
        {"count/qqwing_expert", &expert, 1},
        {"count/clue17", &clue17, 1},
        {"count/hardest_1905", &hardest, 1},
        {"count/unsolvable_small", &small_unsolvable, 0},
    };
    const struct {
        const char* prefix;
        Counter count;
    } solvers[] = {
        {"", count_here},
#ifdef HAVE_TDOKU
        {"tdoku/", count_with_tdoku},
#endif
    };
    for (const auto& solver : solvers) {
        for (const auto& set : sets) {
            benchmark::RegisterBenchmark((solver.prefix + std::string(set.name)).c_str(),
                                         count_each, set.puzzles, set.solutions, solver.count)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark((solver.prefix + std::string("worst/stall_puzzles")).c_str(),
                                     time_worst, &stalls, solver.count)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::RegisterBenchmark("fill/empty_board", fill_empty_board)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
