// masumekuri-rate: says, for each puzzle of a collection, what the coach would narrate
// for it in automatic mode: whether it finishes, and the hints and reports on the way.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/progress_line.h"
#include "cli/version.h"
#include "collection/skip_messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "rate/csv.h"
#include "rate/progress.h"
#include "rate/rating_jobs.h"
#include "rating/rating.h"

static const char ABOUT[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("Rates each puzzle (a line of 81 cells, or a grid of nine rows of nine; 0 or .\n"
       "for an empty cell) with the coach's engine and writes one CSV row for it; reads\n"
       "standard input when no FILE is given or for -, and a FILE after -- even when it\n"
       "starts with -.\n");

// TRANSLATORS: lines of at most 80 columns.
static const char MORE[] =
    N_("The rows are the same, in the same order, whatever the number of jobs. The parts\n"
       "of a file, rated one after the other, write the rows of the whole; their\n"
       "--summary-only rows add up to the whole's. See masumekuri-rate(6).\n");

enum RateOption { RATE_JOBS, RATE_PART, RATE_SUMMARY_ONLY };

// A part count above this is no use, and keeps the cut's arithmetic within 64 bits.
static const uint64_t PART_COUNT_MAX = 1000000;

static const OptionEntry RATE_OPTIONS[] = {
    {"--jobs", RATE_JOBS, OPTION_NUMBER, N_("N"),
     N_("puzzles rated at once (default: one a processor)"), 1, 1024, nullptr},
    {"--part", RATE_PART, OPTION_TEXT, N_("K/N"),
     N_("rates the K-th of N parts of one FILE, cut between puzzles"), 0, 0, nullptr},
    {"--summary-only", RATE_SUMMARY_ONLY, OPTION_FLAG, nullptr,
     N_("writes no rows, but the run's counts as one CSV row"), 0, 0, nullptr},
};

static const CommandLine RATE_COMMAND_LINE = {
    "masumekuri-rate",
    MASUMEKURI_VERSION,
    N_("[FILE]..."),
    ABOUT,
    MORE,
    RATE_OPTIONS,
    sizeof RATE_OPTIONS / sizeof RATE_OPTIONS[0],
};

struct RateOptions {
    int jobs;
    InputPart part;
    bool summary_only;
};

static struct {
    RateOptions options;
    RatingJobs* jobs;  // null with one job, where the main thread rates
    RunTotals totals;  // all but the lines and grids skipped, which `input` counts
    RunPosition position;
    SkippedInput input;    // the current input's name, and what all inputs skipped
    std::size_t buffered;  // at most the bytes that standard output's buffer holds
    uint64_t inputs_without_puzzle;
    PuzzleReader reader;
} run;

// Standard output's buffer: what a pipe takes in one piece (PIPE_BUF on Linux), so that a
// stop signal cuts a write that waits whole or not at all.
static char output_buffer[4096];

// On standard error however the run ends: at the end of its inputs, or when a row
// could not be written (after the reason).
static void report_summary() {
    run.totals.skipped = run.input.count;
    char summary[1024];
    // The classes are for the person reading; a program has them in the rows.
    format_summary(summary, sizeof summary, run.totals, seconds_since_start(), is_terminal(stderr));
    write_message("%s", summary);
}

// After a stop signal, between two rows or in a read or a write that waited: the rows
// written whole so far, the summary, then the end the signal asked for.
[[noreturn]] static void end_stopped_run(int signal) {
    flush_output();
    report_summary();
    end_by_signal(signal);
}

static void end_run_if_stop_noted() {
    if (stop_signal_noted() != 0) end_stopped_run(stop_signal_noted());
}

// The row of a rated puzzle, with the counts; rows come in input order.
static void write_row(const char* source, uint64_t line, const Board& cells, const Rating& rating) {
    run.totals.rated++;
    run.totals.finished += rating.finished;
    run.totals.stuck += !rating.finished;
    run.totals.invalid += !rating.valid;
    if (rating.valid) run.totals.classes[narration_class(rating)]++;
    run.position.puzzles = run.totals.rated;
    if (run.options.summary_only) return;

    char tail[CSV_ROW_TAIL_MAX];
    const std::size_t length = format_csv_row_tail(tail, line, cells, rating);
    // Each write holds whole rows: a row that does not fit in what the buffer has left
    // sends the buffer first.
    const std::size_t most = csv_source_length(source) + length;
    if (run.buffered + most > sizeof output_buffer) {
        flush_output();
        run.buffered = 0;
    }
    run.buffered += most;
    write_csv_source(write_standard_output, source);
    write_standard_output(tail, length);
}

// The row of the oldest puzzle the jobs have, once it is rated (with `wait`, waiting a
// tenth of a second at most); false when it is not rated yet.
static bool write_oldest_row(bool wait) {
    const RatedPuzzle* rated = take_rated_puzzle(*run.jobs, wait);
    if (rated != nullptr) write_row(rated->source, rated->line, rated->cells, rated->rating);
    end_run_if_stop_noted();
    return rated != nullptr;
}

// The rows of the puzzles the jobs have, in order: all of them with `all`, else those
// rated already.
static void write_rated_rows(bool all) {
    while (!rating_queue_empty(*run.jobs)) {
        if (!write_oldest_row(all) && !all) return;
    }
}

static void rate_and_write(void*, uint64_t line, const Board& cells) {
    if (run.jobs == nullptr) {
        Rating rating;
        rate_puzzle(cells, rating);
        write_row(run.input.source, line, cells, rating);
        end_run_if_stop_noted();
        return;
    }
    while (rating_queue_full(*run.jobs)) write_oldest_row(true);
    queue_puzzle(*run.jobs, run.input.source, line, cells);
    write_rated_rows(false);
}

static void note_bytes_read(void*, uint64_t count) {
    // A terminal or a pipe gives what has arrived: its puzzles are rated and written
    // before the next read waits, so that each row shows as soon as it can.
    if (run.jobs != nullptr && run.position.size == 0) write_rated_rows(true);
    run.position.bytes_read = count;
    show_progress(run.position);
    end_run_if_stop_noted();
}

static const SourceSink rating_sink = {&run.input,         rate_and_write, skip_short_line,
                                       skip_short_rows,    skip_bad_row,   skip_unlisted_problems,
                                       note_coach_reading, note_bytes_read};

// An input read to its end with no puzzle and nothing skipped is said to be so: a run
// that rates nothing at all never ends as if all was well. A part of a file may well
// hold none.
static void rate_input(const char* name) {
    run.input.source = name;
    run.position.bytes_read = 0;
    const uint64_t rated_before = run.totals.rated;
    const uint64_t skipped_before = run.input.count;
    const bool read =
        read_named_input_part(run.reader, name, rating_sink, &run.position.size, run.options.part);
    if (run.jobs != nullptr) write_rated_rows(true);
    if (!read) {
        run.totals.unreadable_files++;
    } else if (run.totals.rated == rated_before && run.input.count == skipped_before &&
               run.options.part.count == 1) {
        // TRANSLATORS: FILE: an input with no puzzle and no line that holds one in part.
        write_message(_("%s: no puzzle in this input"), input_name(name));
        run.inputs_without_puzzle++;
    }
}

// "K/N", 1 <= K <= N <= PART_COUNT_MAX.
static bool read_part(const char* text, InputPart& part) {
    char* end = nullptr;
    if (*text < '1' || *text > '9') return false;
    part.number = std::strtoull(text, &end, 10);
    if (*end != '/' || end[1] < '1' || end[1] > '9') return false;
    part.count = std::strtoull(end + 1, &end, 10);
    return *end == '\0' && part.count <= PART_COUNT_MAX && part.number <= part.count;
}

[[noreturn]] static void refuse_options(const char* reason, const char* value) {
    report(reason, value);
    write_usage(RATE_COMMAND_LINE);
    exit_process(EXIT_RUN_FAILED);
}

// The options, and how many operands follow them, gathered at argv[1], argv[2], ...
static int read_options(int argc, char** argv, RateOptions& options) {
    options = {processor_count(), {1, 1}, false};
    OptionReader reader;
    start_options(reader, RATE_COMMAND_LINE, argc, argv);
    OptionValue option;
    while (next_option(reader, option)) {
        switch (static_cast<RateOption>(option.id)) {
            case RATE_JOBS:
                options.jobs = static_cast<int>(option.number);
                break;
            case RATE_PART:
                if (!read_part(option.text, options.part)) {
                    // TRANSLATORS: --part's value as given; K and N are as in --help.
                    refuse_options(_("--part %s: not K/N with 1 <= K <= N <= 1000000"),
                                   option.text);
                }
                break;
            case RATE_SUMMARY_ONLY:
                options.summary_only = true;
                break;
        }
    }
    if (options.part.count > 1 && reader.operand_count > 1) {
        refuse_options(_("%s rates a part of one FILE, and only one"), "--part");
    }
    return reader.operand_count;
}

int main(int argc, char** argv) {
    start_messages("masumekuri-rate");
    const int input_count = read_options(argc, argv, run.options);

    set_message_hook(clear_progress_line);
    // On a terminal each row shows as soon as its puzzle is rated; elsewhere rows go out
    // together, whole, and the first write that fails ends the run.
    std::setvbuf(stdout, output_buffer, is_terminal(stdout) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);

    start_progress_line();
    std::atexit(report_summary);
    // Ctrl+C or a request to terminate ends the run at a whole row, with the summary.
    note_stop_signals(end_stopped_run);
    // Parts after the first leave the header out: the parts' outputs one after the other
    // are the whole run's.
    const char* header = run.options.part.number > 1 ? ""
                         : run.options.summary_only  ? SUMMARY_HEADER
                                                     : CSV_HEADER;
    write_standard_output(header, std::strlen(header));
    run.buffered = std::strlen(header);
    // One job rates on the main thread, between the reads, as it always has.
    if (run.options.jobs > 1) run.jobs = start_rating_jobs(run.options.jobs);
    run.position.input_count = input_count > 0 ? input_count : 1;
    if (input_count == 0) {
        run.position.input_number = 1;
        rate_input("-");
    }
    for (int i = 1; i <= input_count; i++) {
        run.position.input_number++;
        rate_input(argv[i]);
    }
    if (run.jobs != nullptr) end_rating_jobs(run.jobs);
    run.jobs = nullptr;
    if (run.options.summary_only) {
        char row[SUMMARY_ROW_MAX];
        run.totals.skipped = run.input.count;
        write_standard_output(row, format_summary_row(row, run.totals));
    }
    flush_output();

    if (run.totals.unreadable_files > 0) return EXIT_RUN_FAILED;
    return run.input.count > 0 || run.inputs_without_puzzle > 0 ? EXIT_INPUT_NOTED : EXIT_OK;
}
