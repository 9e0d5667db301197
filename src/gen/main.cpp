// masumekuri-gen: Sudoku puzzles made to order for the coach. Each has one solution, no
// given to spare (unless --givens puts some back), and a narration by the coach that finishes it
// with the techniques asked for; masumekuri-gen | masumekuri - plays one at once.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/progress_line.h"
#include "gen/generator.h"
#include "gen/options.h"
#include "gen/puzzle_set.h"
#include "gen/reach.h"
#include "gen/try_jobs.h"
#include "platform/platform.h"
#include "platform/standard_c.h"
#include "platform/system.h"
#include "platform/threads.h"

// A seed that differs from run to run: the clock, and the process id for two runs that
// start at the same moment.
static uint64_t seed_from_clock() {
    const uint64_t now =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return now ^ (process_id() * 0x9e3779b97f4a7c15);
}

// The puzzle on a line of its own, written at once, so that a program reading the pipe
// gets each puzzle as soon as it is made; a failed write ends the run.
static void write_puzzle(const Board& puzzle, bool dots) {
    char line[82];
    for (int cell = 0; cell < 81; cell++) {
        const int8_t digit = puzzle.cells[cell];
        line[cell] = digit >= 0 ? static_cast<char>('1' + digit) : dots ? '.' : '0';
    }
    line[81] = '\n';
    write_standard_output(line, sizeof line);
    flush_output();
}

// How far the run has come, for the progress line and the summary.
static struct {
    uint64_t made;
    uint64_t count;
    uint64_t tries;
    uint64_t seed;
    double expected_tries;  // a puzzle, from the measured table (gen/reach.h)
} run;

// The time the rest of the run takes, judged from this run's own pace: the tries a puzzle
// takes from the table until a few puzzles are made, then from the run itself.
static double seconds_left() {
    const double seconds = seconds_since_start();
    if (run.tries == 0) return 0;
    const double a_try = seconds / static_cast<double>(run.tries);
    const double tries_a_puzzle =
        run.made >= 3 ? static_cast<double>(run.tries) / static_cast<double>(run.made)
                      : run.expected_tries;
    return static_cast<double>(run.count - run.made) * tries_a_puzzle * a_try;
}

// Now and then, on a terminal of its own: how far the run has come, and how long the rest
// may take.
static void show_progress() {
    if (!progress_line_due()) return;
    char line[256];
    const double left = seconds_left();
    if (left < 120) {
        std::snprintf(line, sizeof line,
                      _("masumekuri-gen: %llu of %llu puzzles, %llu tries, %.0f s, about %.0f s "
                        "left"),
                      wide(run.made), wide(run.count), wide(run.tries), seconds_since_start(),
                      left);
    } else {
        std::snprintf(line, sizeof line,
                      _("masumekuri-gen: %llu of %llu puzzles, %llu tries, %.0f s, about %.0f min "
                        "left"),
                      wide(run.made), wide(run.count), wide(run.tries), seconds_since_start(),
                      left / 60);
    }
    draw_progress_line(line);
}

// "N puzzles in T tries, S s (R puzzles a second); --seed N makes them again", from parts
// whose order a translation may not change, each with its own count. On standard error
// however the run ends: all made, a write that failed (after its reason), or a stop.
static void report_summary() {
    const double seconds = seconds_since_start();
    const double rate = seconds > 0 ? static_cast<double>(run.made) / seconds : 0.0;
    char puzzles[64];
    char in_tries[64];
    char timing[160];
    std::snprintf(puzzles, sizeof puzzles, P_("%llu puzzle", "%llu puzzles", run.made),
                  wide(run.made));
    std::snprintf(in_tries, sizeof in_tries, P_(" in %llu try", " in %llu tries", run.tries),
                  wide(run.tries));
    std::snprintf(timing, sizeof timing,
                  _(", %.3f s (%.1f puzzles a second); --seed %llu makes them again"), seconds,
                  rate, wide(run.seed));
    report("%s%s%s", puzzles, in_tries, timing);
}

// After a stop signal: the summary, then the end the signal asked for. A puzzle line that
// could not be written when the signal came is dropped whole.
[[noreturn]] static void end_stopped_run(int signal) {
    report_summary();
    end_by_signal(signal);
}

// Every puzzle written is kept, to write none twice, and the set never shrinks: a count
// whose set could not fit in the computer's memory is refused before the first try, not
// when memory runs out hours later.
static void refuse_count_beyond_memory(uint64_t count) {
    const uint64_t room = puzzle_set_room(physical_memory_size());
    if (count <= room) return;
    report(_("--count %llu is more puzzles than this computer's memory can keep apart (each takes "
             "up to %d bytes, to write none twice): at most %llu"),
           wide(count), static_cast<int>(PUZZLE_SET_BYTES_PER_PUZZLE), wide(room));
    exit_process(EXIT_RUN_FAILED);
}

int main(int argc, char** argv) {
    start_messages("masumekuri-gen");
    GenOptions options;
    read_options(argc, argv, options);
    refuse_count_beyond_memory(options.count);
    run.count = options.count;
    run.expected_tries =
        expected_tries(givens_reach(options.needs, options.symmetry), options.givens);
    run.seed = options.seeded ? options.seed : seed_from_clock();
    const TryRequest request = {options.needs, options.symmetry, options.givens, run.seed,
                                options.max_tries};
    const int job_count = options.jobs > 0 ? options.jobs : processor_count();
    // One job tries on the main thread, between the writes.
    TryJobs* jobs = job_count > 1 ? start_try_jobs(request, job_count) : nullptr;

    start_progress_line();
    set_message_hook(clear_progress_line);
    std::atexit(report_summary);
    // Ctrl+C or a request to terminate ends the run after the try at hand, or at once in a
    // write that waits on a pipe nobody reads: every puzzle line is whole, and the summary
    // names the seed that makes them again.
    note_stop_signals(end_stopped_run);
    PuzzleSet written_puzzles;
    while (run.made < run.count && run.tries < options.max_tries && stop_signal_noted() == 0) {
        Board puzzle;
        bool fits = false;
        if (jobs == nullptr) {
            fits = run_try(request, run.tries, puzzle);
        } else if (!take_try(*jobs, fits, puzzle)) {
            continue;
        }
        run.tries++;
        if (fits && add_new_puzzle(written_puzzles, puzzle)) {
            write_puzzle(puzzle, options.dots);
            run.made++;
        }
        show_progress();
    }
    if (stop_signal_noted() != 0) end_stopped_run(stop_signal_noted());
    if (jobs != nullptr) end_try_jobs(jobs);
    if (run.made < run.count) {
        report(_("no more tries after %llu (--max-tries): %llu of %llu puzzles made"),
               wide(run.tries), wide(run.made), wide(run.count));
        return EXIT_INPUT_NOTED;
    }
    return EXIT_OK;
}
