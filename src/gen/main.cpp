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
#include "gen/puzzle_set.h"
#include "platform/progress_line.h"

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
    report(_(WRITE_FAILED), std::strerror(error));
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

// printf's own way of writing a uint64_t, whatever its type is here.
static unsigned long long wide(uint64_t count) {
    return count;
}

// Now and then, on a terminal of its own: how far the run has come.
static void show_progress(uint64_t made, uint64_t count, uint64_t tries) {
    if (!progress_line_due()) return;
    char line[256];
    std::snprintf(line, sizeof line, _("masumekuri-gen: %llu of %llu puzzles, %llu tries, %.0f s"),
                  wide(made), wide(count), wide(tries), seconds_since_start());
    draw_progress_line(line);
}

// "N puzzles in T tries, S s (R puzzles a second); --seed N makes them again", from parts
// whose order a translation may not change, each with its own count.
static void report_summary(uint64_t made, uint64_t tries, double seconds, uint64_t seed) {
    const double rate = seconds > 0 ? static_cast<double>(made) / seconds : 0.0;
    char puzzles[64];
    char in_tries[64];
    char timing[160];
    std::snprintf(puzzles, sizeof puzzles, P_("%llu puzzle", "%llu puzzles", made), wide(made));
    std::snprintf(in_tries, sizeof in_tries, P_(" in %llu try", " in %llu tries", tries),
                  wide(tries));
    std::snprintf(timing, sizeof timing,
                  _(", %.3f s (%.1f puzzles a second); --seed %llu makes them again"), seconds,
                  rate, wide(seed));
    report("%s%s%s", puzzles, in_tries, timing);
}

int main(int argc, char** argv) {
    start_messages("masumekuri-gen");
    GenOptions options;
    switch (read_options(argc, argv, options)) {
        case OPTIONS_HELP:
            return answer(_(HELP_TEXT));
        case OPTIONS_VERSION:
            return answer(VERSION_TEXT);
        case OPTIONS_BAD:
            std::fputs(_(USAGE_TEXT), stderr);
            return EXIT_FAILED;
        case OPTIONS_RUN:
            break;
    }
    if (!options.seeded) options.seed = seed_from_clock();
    RandomSource random;
    seed_random_source(random, options.seed);

    start_progress_line();
    set_message_hook(clear_progress_line);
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

    if (write_error != 0) report_write_error(write_error);
    report_summary(made, tries, seconds, options.seed);
    return write_error == 0 ? EXIT_MADE : EXIT_FAILED;
}
