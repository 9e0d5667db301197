// What one count of solutions (up to 2) costs, on puzzles of every sort: the collections in
// the repository, puzzles made by the generator (proper and minimal, with and without the
// half turn), the same with a given taken away (two solutions or more) or a wrong one added
// (none), qqwing's expert puzzles, the public sets of 17-given and of the hardest puzzles,
// and small puzzles without a solution that a search can stall on; and a complete grid from
// an empty board, the generator's first step. The puzzles are in files (bench/data), so
// that two builds of the solver can be timed on the same ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gen/generator.h"
#include "solver/solver.h"

namespace {

// One puzzle a line: its first 81 cells, '0' or '.' for an empty one.
std::vector<Board> load_puzzles(const char* path) {
    std::vector<Board> puzzles;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return puzzles;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        Board puzzle;
        int cells = 0;
        for (const char* c = line; *c != '\0' && cells < 81; c++) {
            if (*c == '.' || (*c >= '0' && *c <= '9')) {
                puzzle.cells[cells++] = static_cast<int8_t>(*c == '.' ? -1 : *c - '1');
            }
        }
        if (cells == 81) puzzles.push_back(puzzle);
    }
    std::fclose(file);
    return puzzles;
}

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

bool seen_by(const Board& puzzle, int cell, int digit) {
    for (int other = 0; other < 81; other++) {
        const bool peer = other / 9 == cell / 9 || other % 9 == cell % 9 ||
                          (other / 27 == cell / 27 && other % 9 / 3 == cell % 9 / 3);
        if (peer && other != cell && puzzle.cells[other] == digit) return true;
    }
    return false;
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

void count_each(benchmark::State& state, const std::vector<Board>* puzzles, int solutions) {
    if (puzzles->empty()) {
        state.SkipWithError("no puzzles");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const int found = count_solutions((*puzzles)[next], 2);
        if (found != solutions) state.SkipWithError("a puzzle of the set has another count");
        benchmark::DoNotOptimize(found);
        next = next + 1 == puzzles->size() ? 0 : next + 1;
    }
    state.counters["puzzles"] = static_cast<double>(puzzles->size());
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
    for (const auto& set : sets) {
        benchmark::RegisterBenchmark(set.name, count_each, set.puzzles, set.solutions)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("fill/empty_board", fill_empty_board)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
