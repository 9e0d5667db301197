// masumekuri-rate: says, for each puzzle of a collection, what the coach would narrate
// for it in automatic mode: whether it finishes, and the hints and reports on the way.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collection/skip_messages.h"
#include "platform/command_line.h"
#include "platform/exit_status.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/progress_line.h"
#include "platform/standard_c.h"
#include "platform/system.h"
#include "rate/csv.h"
#include "rate/progress.h"
#include "rating/rating.h"

static const char USAGE[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("usage: masumekuri-rate [FILE]...\n"
       "Rates each puzzle (a line of 81 cells, or a grid of nine rows of nine; 0 or .\n"
       "for an empty cell) with the coach's engine and writes one CSV row for it; reads\n"
       "standard input when no FILE is given or for -, and a FILE after -- even when it\n"
       "starts with -. --version prints the version. See masumekuri-rate(6).\n");

// The rater has no options of its own; the reader answers --help and --version.
static const CommandLine rate_command_line = {
    "masumekuri-rate " MASUMEKURI_VERSION "\n", USAGE, USAGE, nullptr, 0, true,
};

static struct {
    RunTotals totals;  // all but the lines and grids skipped, which `input` counts
    RunPosition position;
    SkippedInput input;  // the current input's name, and what all inputs skipped
    uint64_t inputs_without_puzzle;
} run;

static void rate_and_write(void*, uint64_t line, const Board& cells) {
    Rating rating;
    rate_puzzle(cells, rating);
    run.totals.rated++;
    run.totals.finished += rating.finished;
    run.totals.stuck += !rating.finished;
    run.totals.invalid += !rating.valid;
    run.position.puzzles = run.totals.rated;

    char tail[CSV_ROW_TAIL_MAX];
    const std::size_t length = format_csv_row_tail(tail, line, cells, rating);
    write_csv_field(write_standard_output, run.input.source);
    write_standard_output(tail, length);
}

static void note_bytes_read(void*, uint64_t count) {
    run.position.bytes_read = count;
    show_progress(run.position);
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
    if (!read_named_input(name, rating_sink, &run.position.size)) {
        run.totals.unreadable_files++;
    } else if (run.totals.rated == rated_before && run.input.count == skipped_before) {
        // TRANSLATORS: FILE: an input with no puzzle and no line that holds one in part.
        write_message(_("%s: no puzzle in this input"), input_name(name));
        run.inputs_without_puzzle++;
    }
}

// On standard error however the run ends: at the end of its inputs, or when a row
// could not be written (after the reason).
static void report_summary() {
    run.totals.skipped = run.input.count;
    char summary[512];
    format_summary(summary, sizeof summary, run.totals, seconds_since_start());
    write_message("%s", summary);
}

int main(int argc, char** argv) {
    start_messages("masumekuri-rate");
    const int input_count = read_operands(rate_command_line, argc, argv);

    set_message_hook(clear_progress_line);
    // On a terminal each row shows as soon as its puzzle is rated; elsewhere rows go out in
    // large writes, and the first that fails ends the run.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, is_terminal(stdout) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);

    start_progress_line();
    std::atexit(report_summary);
    write_standard_output(CSV_HEADER, std::strlen(CSV_HEADER));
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
