#include "rate/progress.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using Clock = std::chrono::steady_clock;

enum { FIRST_DRAW_AFTER_MS = 1000, REDRAW_AFTER_MS = 250 };

static struct {
    Clock::time_point start;
    Clock::time_point drawn_at;
    bool on_terminal;
    int drawn_width;  // columns the line on the screen takes; 0 when none is shown
} progress;

static double per_second(uint64_t count, double seconds) {
    return seconds > 0 ? static_cast<double>(count) / seconds : 0;
}

static const char* plural(uint64_t count, const char* one, const char* more) {
    return count == 1 ? one : more;
}

void format_progress(char* out, std::size_t size, const RunPosition& position, double seconds) {
    const int length = std::snprintf(
        out, size, "masumekuri-rate: %" PRIu64 " %s, %.0f a second", position.puzzles,
        plural(position.puzzles, "puzzle", "puzzles"), per_second(position.puzzles, seconds));
    if (position.size == 0 || length < 0 || static_cast<std::size_t>(length) >= size) return;
    uint64_t percent = position.bytes_read * 100 / position.size;
    if (percent > 100) percent = 100;  // the file grew while it was read
    char* rest = out + length;
    const std::size_t room = size - static_cast<std::size_t>(length);
    if (position.input_count > 1) {
        std::snprintf(rest, room, ", input %d of %d %" PRIu64 "%% read", position.input_number,
                      position.input_count, percent);
    } else {
        std::snprintf(rest, room, ", %" PRIu64 "%% read", percent);
    }
}

void format_summary(char* out, std::size_t size, const RunTotals& totals, double seconds) {
    const int length = std::snprintf(
        out, size,
        "masumekuri-rate: %" PRIu64 " %s rated: %" PRIu64 " finished, %" PRIu64 " stuck, %" PRIu64
        " invalid; %" PRIu64 " %s skipped; %.3f s, %.0f puzzles a second",
        totals.rated, plural(totals.rated, "puzzle", "puzzles"), totals.finished, totals.stuck,
        totals.invalid, totals.skipped, plural(totals.skipped, "line", "lines"), seconds,
        per_second(totals.rated, seconds));
    if (totals.unreadable_files == 0 || length < 0 || static_cast<std::size_t>(length) >= size) {
        return;
    }
    std::snprintf(out + length, size - static_cast<std::size_t>(length), "; %" PRIu64 " %s unread",
                  totals.unreadable_files, plural(totals.unreadable_files, "input", "inputs"));
}

// Rows on the terminal of standard error: a progress line there would land among them.
static bool output_on_the_errors_terminal() {
    if (!isatty(fileno(stdout))) return false;
#ifdef _WIN32
    return true;  // the one console
#else
    struct stat output;
    struct stat errors;
    return fstat(fileno(stdout), &output) == 0 && fstat(fileno(stderr), &errors) == 0 &&
           output.st_rdev == errors.st_rdev;
#endif
}

void start_progress() {
    progress.start = Clock::now();
    progress.on_terminal = isatty(fileno(stderr)) != 0 && !output_on_the_errors_terminal();
    progress.drawn_width = 0;
}

static long long milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

void show_progress(const RunPosition& position) {
    if (!progress.on_terminal) return;
    const Clock::time_point now = Clock::now();
    if (milliseconds(now - progress.start) < FIRST_DRAW_AFTER_MS) return;
    if (progress.drawn_width > 0 && milliseconds(now - progress.drawn_at) < REDRAW_AFTER_MS) return;
    char line[160];
    format_progress(line, sizeof line, position, seconds_since_start());
    const int width = static_cast<int>(std::strlen(line));
    // Blanks over what is left of a longer line drawn before.
    const int padding = progress.drawn_width > width ? progress.drawn_width - width : 0;
    std::fprintf(stderr, "\r%s%*s", line, padding, "");
    progress.drawn_width = width + padding;
    progress.drawn_at = now;
}

void clear_progress() {
    if (progress.drawn_width == 0) return;
    std::fprintf(stderr, "\r%*s\r", progress.drawn_width, "");
    progress.drawn_width = 0;
}

double seconds_since_start() {
    return std::chrono::duration<double>(Clock::now() - progress.start).count();
}
