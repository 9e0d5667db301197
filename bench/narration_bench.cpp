// The console coach's whole narration in process, as `A` at the first pause gives it: for
// each puzzle on standard input (81 digits a line), the CPU time from the key to the last
// board written, in milliseconds, the median of `REPEATS` runs, and the bytes one run
// narrates, one line a puzzle. The output goes to a sink that only counts it: what a
// terminal does with it is not the coach's.
//   narration_bench < PUZZLES
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/narration.h"
#include "console/reports.h"

namespace {

enum { REPEATS = 9 };

struct NarrationEnded {};

// "A" at the first pause; the last key read, after the last board, ends the run. The
// bytes are only counted.
struct AutomaticRun final : KeySource, OutputSink {
    int next_key() override {
        if (keys_read++ == 0) return 'A';
        throw NarrationEnded{};
    }

    void write(const char*, std::size_t length) override { bytes_written += length; }

    std::size_t bytes_written = 0;
    int keys_read = 0;
};

double cpu_milliseconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One narration from the first pause: the givens' candidates are derived before the clock
// starts, as the page's first pause comes after them.
double time_narration(const Board& givens, AutomaticRun& run) {
    Session session;
    ConsoleDialogue dialogue(session);
    session.hint_dialogue = &dialogue;
    session.key_source = &run;
    session.output_sink = &run;
    session.board = givens;
    derive_candidates(session);
    run.keys_read = 0;
    const double start = cpu_milliseconds();
    try {
        narrate_hints(session);
    } catch (const NarrationEnded&) {
    }
    return cpu_milliseconds() - start;
}

}  // namespace

int main() {
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        if (std::strlen(line) < 81) continue;
        Board givens;
        for (int cell = 0; cell < 81; cell++) {
            givens.cells[cell] = static_cast<int8_t>(line[cell] == '.' ? -1 : line[cell] - '1');
        }
        double times[REPEATS];
        AutomaticRun run;
        for (double& time : times) time = time_narration(givens, run);
        std::sort(times, times + REPEATS);
        std::printf("%.5f %zu\n", times[REPEATS / 2], run.bytes_written / REPEATS);
    }
    return 0;
}
