// masumekuri-rate: says, for each puzzle of a collection, what the coach would narrate
// for it in automatic mode: whether it finishes, and the hints and reports on the way.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "collection/puzzle_source.h"
#include "platform/messages.h"
#include "platform/progress_line.h"
#include "rate/csv.h"
#include "rate/progress.h"
#include "rating/rating.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define fileno _fileno
#define isatty _isatty
#else
#include <unistd.h>
#endif

enum { EXIT_ALL_RATED = 0, EXIT_LINES_SKIPPED = 1, EXIT_FAILED = 2 };

static const char USAGE[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("usage: masumekuri-rate [FILE]...\n"
       "Rates each puzzle (a line of 81 cells, or a grid of nine rows of nine; 0 or . for an\n"
       "empty cell) with the coach's engine and writes one CSV row for it; reads standard\n"
       "input when no FILE is given or for -. --version prints the version.\n"
       "See masumekuri-rate(6).\n");

static struct {
    RunTotals totals;
    RunPosition position;
    const char* source;  // the current input's name as given, "-" for standard input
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
    write_csv_field(stdout, run.source);
    std::fwrite(tail, 1, length, stdout);
}

static void skip_short_line(void*, uint64_t line, int cells) {
    run.totals.skipped++;
    // TRANSLATORS: FILE:LINE: and the cells the line holds.
    write_message(_("%s:%llu: only %d of 81 cells; line skipped"), run.source,
                  static_cast<unsigned long long>(line), cells);
}

static void skip_short_rows(void*, uint64_t first_line, int rows) {
    run.totals.skipped++;
    // TRANSLATORS: FILE:LINE: of the grid's first row, and the rows it had.
    write_message(_("%s:%llu: only %d of 9 rows; grid skipped"), run.source,
                  static_cast<unsigned long long>(first_line), rows);
}

static void skip_unlisted_problems(void*, uint64_t count, uint64_t first_line, uint64_t last_line) {
    run.totals.skipped += count;
    write_message(P_("%s:%llu-%llu: %llu more short line, not listed one by one (the input"
                     " cannot be read twice); skipped",
                     "%s:%llu-%llu: %llu more short lines, not listed one by one (the input"
                     " cannot be read twice); skipped",
                     count),
                  run.source, static_cast<unsigned long long>(first_line),
                  static_cast<unsigned long long>(last_line),
                  static_cast<unsigned long long>(count));
}

static void skip_bad_row(void*, uint64_t line, int cells, bool text) {
    run.totals.skipped++;
    if (text) {
        // TRANSLATORS: FILE:LINE: of the grid's first bad row.
        write_message(_("%s:%llu: a grid row with text in it; grid skipped"), run.source,
                      static_cast<unsigned long long>(line));
    } else {
        // TRANSLATORS: FILE:LINE: of the grid's first bad row, and the cells it holds.
        write_message(P_("%s:%llu: a grid row of %d cell, not 9; grid skipped",
                         "%s:%llu: a grid row of %d cells, not 9; grid skipped", cells),
                      run.source, static_cast<unsigned long long>(line), cells);
    }
}

static void note_coach_reading(void*) {
    // TRANSLATORS: FILE: the input, all of whose digits are read as one puzzle.
    write_message(_("%s: no line holds 9 or 81 cells; read as the coach reads a puzzle file,"
                    " its digits as one puzzle on line 1"),
                  run.source);
}

static void note_bytes_read(void*, uint64_t count) {
    run.position.bytes_read = count;
    show_progress(run.position);
}

static const SourceSink rating_sink = {
    nullptr,      rate_and_write,         skip_short_line,    skip_short_rows,
    skip_bad_row, skip_unlisted_problems, note_coach_reading, note_bytes_read};

// The size of a regular file, for the progress line; 0 for anything else.
static uint64_t regular_file_size(std::FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<uint64_t>(status.st_size);
}

static void rate_input(const char* name) {
    const bool standard_input = std::strcmp(name, "-") == 0;
    std::FILE* input = standard_input ? stdin : std::fopen(name, "rb");
    if (input == nullptr) {
        run.totals.unreadable_files++;
        report(_("cannot open %s: %s"), name, std::strerror(errno));
        return;
    }
    run.source = name;
    run.position.bytes_read = 0;
    run.position.size = regular_file_size(input);
    const int error = read_puzzle_source(input, rating_sink);
    if (error != 0) {
        run.totals.unreadable_files++;
        report(_("cannot read %s: %s"), name, std::strerror(error));
    }
    if (!standard_input) std::fclose(input);
}

int main(int argc, char** argv) {
    start_messages("masumekuri-rate");
    set_message_hook(clear_progress_line);
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // every byte as it is, Ctrl+Z and CR included
#endif
    // On a terminal each row shows as soon as its puzzle is rated; elsewhere rows go out in
    // large writes.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, isatty(fileno(stdout)) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);

    // Every argument is an input, "-" standard input; one that begins with "-" is an
    // option until a "--", which ends them.
    int options_end = 0;  // the index of the "--", 0 when there is none
    for (int i = 1; i < argc && options_end == 0; i++) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) {
            options_end = i;
        } else if (std::strcmp(argument, "--help") == 0) {
            std::fputs(_(USAGE), stdout);
            return EXIT_ALL_RATED;
        } else if (std::strcmp(argument, "--version") == 0) {
            std::fputs("masumekuri-rate " MASUMEKURI_VERSION "\n", stdout);
            return EXIT_ALL_RATED;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            report(_("unknown option %s"), argument);
            std::fputs(_(USAGE), stderr);
            return EXIT_FAILED;
        }
    }

    start_progress_line();
    std::fputs(CSV_HEADER, stdout);
    const int input_count = argc - 1 - (options_end > 0 ? 1 : 0);
    run.position.input_count = input_count > 0 ? input_count : 1;
    if (input_count == 0) {
        run.position.input_number = 1;
        rate_input("-");
    }
    for (int i = 1; i < argc; i++) {
        if (i == options_end) continue;
        run.position.input_number++;
        rate_input(argv[i]);
    }

    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int write_error = errno;
    if (!written) report(_("cannot write the output: %s"), std::strerror(write_error));
    char summary[512];
    format_summary(summary, sizeof summary, run.totals, seconds_since_start());
    write_message("%s", summary);

    if (!written || run.totals.unreadable_files > 0) return EXIT_FAILED;
    return run.totals.skipped > 0 ? EXIT_LINES_SKIPPED : EXIT_ALL_RATED;
}
