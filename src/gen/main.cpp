// masumekuri-gen: Sudoku puzzles made to order for the coach. Each has one solution, no
// given to spare, and a narration by the coach that finishes it with the techniques asked
// for; masumekuri-gen | masumekuri - plays one at once.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "gen/generator.h"
#include "gen/messages.h"
#include "gen/options.h"
#include "gen/progress.h"
#include "gen/puzzle_set.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

enum { EXIT_MADE = 0, EXIT_FAILED = 2 };

// A seed that differs from run to run: the clock, and the process id for two runs that
// start at the same moment.
static uint64_t seed_from_clock() {
    const uint64_t now =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return now ^ (static_cast<uint64_t>(getpid()) * 0x9e3779b97f4a7c15);
}

// Sends what is written to standard output on its way: 0, or the errno of the failure.
static int flush_output() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    return errno != 0 ? errno : EIO;
}

static void report_write_error(int error) {
    std::fprintf(stderr, WRITE_FAILED, std::strerror(error));
    std::fputc('\n', stderr);
}

// The puzzle on a line of its own, written at once, so that a program reading the pipe
// gets each puzzle as soon as it is made, and a failed write stops the run. 0, or the
// errno of the failure.
static int write_puzzle(const Board& puzzle, bool dots) {
    char line[82];
    for (int cell = 0; cell < 81; cell++) {
        const int8_t digit = puzzle.cells[cell];
        line[cell] = digit >= 0 ? static_cast<char>('1' + digit) : dots ? '.' : '0';
    }
    line[81] = '\n';
    std::fwrite(line, 1, sizeof line, stdout);
    return flush_output();
}

// Writes a whole answer (--help, --version).
static int answer(const char* text) {
    std::fputs(text, stdout);
    const int error = flush_output();
    if (error == 0) return EXIT_MADE;
    report_write_error(error);
    return EXIT_FAILED;
}

static const char* plural(uint64_t count, const char* one, const char* more) {
    return count == 1 ? one : more;
}

int main(int argc, char** argv) {
    GenOptions options;
    char problem[256];
    switch (read_options(argc, argv, options, problem, sizeof problem)) {
        case OPTIONS_HELP:
            return answer(HELP_TEXT);
        case OPTIONS_VERSION:
            return answer(VERSION_TEXT);
        case OPTIONS_BAD:
            std::fprintf(stderr, "%s\n%s", problem, USAGE_TEXT);
            return EXIT_FAILED;
        case OPTIONS_RUN:
            break;
    }
    if (!options.seeded) options.seed = seed_from_clock();
    RandomSource random;
    seed_random_source(random, options.seed);

    start_progress();
    PuzzleSet written_puzzles;
    uint64_t made = 0;
    uint64_t tries = 0;
    int write_error = 0;
    while (made < options.count && write_error == 0) {
        Board puzzle;
        tries++;
        if (try_puzzle(options.needs, options.symmetry, random, puzzle) &&
            add_new_puzzle(written_puzzles, puzzle)) {
            write_error = write_puzzle(puzzle, options.dots);
            made += write_error == 0;
        }
        show_progress(made, options.count, tries);
    }
    const double seconds = seconds_since_start();
    clear_progress();

    if (write_error != 0) report_write_error(write_error);
    std::fprintf(stderr, SUMMARY_LINE, made, plural(made, ONE_PUZZLE, MORE_PUZZLES), tries,
                 plural(tries, ONE_TRY, MORE_TRIES), seconds,
                 seconds > 0 ? static_cast<double>(made) / seconds : 0.0, options.seed);
    std::fputc('\n', stderr);
    return write_error == 0 ? EXIT_MADE : EXIT_FAILED;
}
