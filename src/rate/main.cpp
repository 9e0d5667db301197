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
#include "rate/csv.h"
#include "rate/progress.h"
#include "rating/rating.h"

static const char ABOUT[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("Rates each puzzle (a line of 81 cells, or a grid of nine rows of nine; 0 or .\n"
       "for an empty cell) with the coach's engine and writes one CSV row for it; reads\n"
       "standard input when no FILE is given or for -, and a FILE after -- even when it\n"
       "starts with -.\n");

static const char MORE[] = N_("See masumekuri-rate(6).\n");

// The rater has no options of its own; the reader answers --help and --version.
static const CommandLine RATE_COMMAND_LINE = {
    "masumekuri-rate", MASUMEKURI_VERSION, N_("[FILE]..."), ABOUT, MORE, nullptr, 0,
};

static struct {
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

static void rate_and_write(void*, uint64_t line, const Board& cells) {
    Rating rating;
    rate_puzzle(cells, rating);
    run.totals.rated++;
    run.totals.finished += rating.finished;
    run.totals.stuck += !rating.finished;
    run.totals.invalid += !rating.valid;
    if (rating.valid) run.totals.classes[narration_class(rating)]++;
    run.position.puzzles = run.totals.rated;

    char tail[CSV_ROW_TAIL_MAX];
    const std::size_t length = format_csv_row_tail(tail, line, cells, rating);
    // Each write holds whole rows: a row that does not fit in what the buffer has left
    // sends the buffer first.
    const std::size_t most = csv_source_length(run.input.source) + length;
    if (run.buffered + most > sizeof output_buffer) {
        flush_output();
        run.buffered = 0;
    }
    run.buffered += most;
    write_csv_source(write_standard_output, run.input.source);
    write_standard_output(tail, length);
    end_run_if_stop_noted();
}

static void note_bytes_read(void*, uint64_t count) {
    run.position.bytes_read = count;
    show_progress(run.position);
    end_run_if_stop_noted();
}

static const SourceSink rating_sink = {&run.input,         rate_and_write, skip_short_line,
                                       skip_short_rows,    skip_bad_row,   skip_unlisted_problems,
                                       note_coach_reading, note_bytes_read};

// An input read to its end with no puzzle and nothing skipped is said to be so: a run
// that rates nothing at all never ends as if all was well.
static void rate_input(const char* name) {
    run.input.source = name;
    run.position.bytes_read = 0;
    const uint64_t rated_before = run.totals.rated;
    const uint64_t skipped_before = run.input.count;
    if (!read_named_input(run.reader, name, rating_sink, &run.position.size)) {
        run.totals.unreadable_files++;
    } else if (run.totals.rated == rated_before && run.input.count == skipped_before) {
        // TRANSLATORS: FILE: an input with no puzzle and no line that holds one in part.
        write_message(_("%s: no puzzle in this input"), input_name(name));
        run.inputs_without_puzzle++;
    }
}

int main(int argc, char** argv) {
    start_messages("masumekuri-rate");
    const int input_count = read_operands(RATE_COMMAND_LINE, argc, argv);

    set_message_hook(clear_progress_line);
    // On a terminal each row shows as soon as its puzzle is rated; elsewhere rows go out
    // together, whole, and the first write that fails ends the run.
    std::setvbuf(stdout, output_buffer, is_terminal(stdout) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);

    start_progress_line();
    std::atexit(report_summary);
    // Ctrl+C or a request to terminate ends the run at a whole row, with the summary.
    note_stop_signals(end_stopped_run);
    write_standard_output(CSV_HEADER, std::strlen(CSV_HEADER));
    run.buffered = std::strlen(CSV_HEADER);
    run.position.input_count = input_count > 0 ? input_count : 1;
    if (input_count == 0) {
        run.position.input_number = 1;
        rate_input("-");
    }
    for (int i = 1; i <= input_count; i++) {
        run.position.input_number++;
        rate_input(argv[i]);
    }
    flush_output();

    if (run.totals.unreadable_files > 0) return EXIT_RUN_FAILED;
    return run.input.count > 0 || run.inputs_without_puzzle > 0 ? EXIT_INPUT_NOTED : EXIT_OK;
}
