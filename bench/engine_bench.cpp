// Time to solve one puzzle with the engine alone: candidates derived from the givens, then
// hints found and placed until the puzzle is complete or the engine gives up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/hint_search.h"

namespace {

// One puzzle per line, 81 digits, '0' for an empty cell.
std::vector<Board> load_puzzles() {
    std::vector<Board> puzzles;
    std::FILE* file = std::fopen(PUZZLE_FILE, "r");
    if (!file) return puzzles;
    Board puzzle;
    int n = 0;
    for (int ch; (ch = std::fgetc(file)) != EOF;) {
        if (ch < '0' || ch > '9') continue;
        puzzle.cells[n++] = static_cast<int8_t>(ch - '1');
        if (n == 81) puzzles.push_back(puzzle), n = 0;
    }
    std::fclose(file);
    return puzzles;
}

void BM_SolvePuzzle(benchmark::State& state) {
    static const std::vector<Board> puzzles = load_puzzles();
    if (puzzles.empty()) {
        state.SkipWithError("no puzzles in " PUZZLE_FILE);
        return;
    }
    size_t next = 0;
    Engine engine;
    for (auto _ : state) {
        engine.board = puzzles[next];
        next = next + 1 == puzzles.size() ? 0 : next + 1;
        derive_candidates(engine);
        int row = 0, column = 0, digit = 0;
        HintKind kind;
        while ((kind = find_hint(engine, row, column, digit)) != HINT_SOLVED && kind != HINT_NONE) {
            place_digit(engine, row, column, digit);
        }
        benchmark::DoNotOptimize(kind);
        benchmark::DoNotOptimize(engine.board);
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
}
BENCHMARK(BM_SolvePuzzle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
