/*
 * Builds the rater's texts for standard error. `format_progress` makes the progress line and
 * `format_summary` the closing summary; both add translated, plural-aware clauses into one caller
 * buffer through `append`. `show_progress` formats and draws the line only when
 * `progress_line_due` allows it. Rates are per second of the elapsed time passed in.
 */
#include "rate/progress.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/messages.h"
#include "cli/progress_line.h"

static double per_second(uint64_t count, double seconds) {
    // With no time elapsed yet the rate is 0, not a division by zero.
    return seconds > 0 ? static_cast<double>(count) / seconds : 0;
}

// Appends to the text in `out` as snprintf would write it at its end.
static void append(char* out, std::size_t size, const char* format, ...) MESSAGE_FORMAT(3);
static void append(char* out, std::size_t size, const char* format, ...) {
    const std::size_t length = std::strlen(out);
    va_list arguments;
    va_start(arguments, format);
    // The text in `out` must already be terminated and shorter than `size`. vsnprintf then writes
    // only into what is left, truncating but still terminating.
    std::vsnprintf(out + length, size - length, format, arguments);
    va_end(arguments);
}

void format_progress(char* out, std::size_t size, const RunPosition& position, double seconds) {
    const unsigned long long puzzles = wide(position.puzzles);
    const double rate = per_second(position.puzzles, seconds);
    // This starts the text that `append` extends; `append` needs a terminated string in `out`.
    std::snprintf(out, size, "masumekuri-rate: ");
    // A size of 0 gives no percentage to show.
    if (position.size == 0) {
        append(out, size, P_("%llu puzzle, %.0f a second", "%llu puzzles, %.0f a second", puzzles),
               puzzles, rate);
        return;
    }
    // For example, 1500 of 6000 bytes read gives 25.
    uint64_t percent = position.bytes_read * 100 / position.size;
    if (percent > 100) percent = 100;  // the file grew while it was read
    // The input's number is shown only when there is more than one input.
    if (position.input_count > 1) {
        append(out, size,
               P_("%llu puzzle, %.0f a second, input %d of %d %llu%% read",
                  "%llu puzzles, %.0f a second, input %d of %d %llu%% read", puzzles),
               puzzles, rate, position.input_number, position.input_count, wide(percent));
    } else {
        append(out, size,
               P_("%llu puzzle, %.0f a second, %llu%% read",
                  "%llu puzzles, %.0f a second, %llu%% read", puzzles),
               puzzles, rate, wide(percent));
    }
}

// Clauses, each with its own count, joined by a separator that the translation chooses.
// "by class: 5 basic moves, 3 box-line, ...", the words of the lesson sheet's labels.
static void append_classes(char* out, std::size_t size, const RunTotals& totals) {
    const uint64_t* counts = totals.classes;
    append(out, size,
           _("by class: %llu basic moves, %llu box-line, %llu twins, %llu both,"
             " %llu more than the coach can finish"),
           wide(counts[CLASS_BASIC_MOVES]), wide(counts[CLASS_BOX_LINE]), wide(counts[CLASS_TWINS]),
           wide(counts[CLASS_BOTH]), wide(counts[CLASS_NEEDS_MORE]));
}

void format_summary(char* out, std::size_t size, const RunTotals& totals, double seconds,
                    bool by_class) {
    const unsigned long long rated = wide(totals.rated);
    const unsigned long long skipped = wide(totals.skipped);
    const unsigned long long unread = wide(totals.unreadable_files);
    // TRANSLATORS: between the clauses of the rater's closing summary.
    const char* separator = _("; ");
    std::snprintf(out, size, "masumekuri-rate: ");
    append(out, size,
           P_("%llu puzzle rated: %llu finished, %llu stuck, %llu invalid",
              "%llu puzzles rated: %llu finished, %llu stuck, %llu invalid", rated),
           rated, wide(totals.finished), wide(totals.stuck), wide(totals.invalid));
    if (by_class) {
        append(out, size, "%s", separator);
        append_classes(out, size, totals);
    }
    append(out, size, "%s", separator);
    append(out, size, P_("%llu line or grid skipped", "%llu lines and grids skipped", skipped),
           skipped);
    append(out, size, "%s", separator);
    const double rate = per_second(totals.rated, seconds);
    // Under a second the time is given in milliseconds: 0.25 s shows as "250 ms".
    if (seconds < 1) {
        append(out, size, _("%.0f ms, %.0f puzzles a second"), seconds * 1000, rate);
    } else {
        append(out, size, _("%.3f s, %.0f puzzles a second"), seconds, rate);
    }
    // The unread clause appears only when some input went unread.
    if (unread == 0) return;
    append(out, size, "%s", separator);
    append(out, size, P_("%llu input unread", "%llu inputs unread", unread), unread);
}

void show_progress(const RunPosition& position) {
    if (!progress_line_due()) return;
    // Text longer than this buffer is cut by snprintf.
    char line[256];
    format_progress(line, sizeof line, position, seconds_since_start());
    draw_progress_line(line);
}
