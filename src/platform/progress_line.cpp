#include "platform/progress_line.h"

#include <chrono>
#include <cstdio>

#include "platform/messages.h"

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
    bool shown;       // standard error is a terminal of its own
    int drawn_width;  // columns the line on the screen takes; 0 when none is shown
} progress;

// Standard output on the terminal of standard error. A Windows process has one console.
static bool output_on_the_errors_terminal() {
    if (!isatty(fileno(stdout))) return false;
#ifdef _WIN32
    return true;
#else
    struct stat output;
    struct stat errors;
    return fstat(fileno(stdout), &output) == 0 && fstat(fileno(stderr), &errors) == 0 &&
           output.st_rdev == errors.st_rdev;
#endif
}

void start_progress_line() {
    progress.start = Clock::now();
    progress.shown = isatty(fileno(stderr)) != 0 && !output_on_the_errors_terminal();
    progress.drawn_width = 0;
}

static long long milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

bool progress_line_due() {
    if (!progress.shown) return false;
    const Clock::time_point now = Clock::now();
    if (milliseconds(now - progress.start) < FIRST_DRAW_AFTER_MS) return false;
    return progress.drawn_width == 0 || milliseconds(now - progress.drawn_at) >= REDRAW_AFTER_MS;
}

void draw_progress_line(const char* text) {
    const int width = display_width(text);
    // Blanks over what is left of a longer line drawn before.
    const int padding = progress.drawn_width > width ? progress.drawn_width - width : 0;
    std::fprintf(stderr, "\r%s%*s", text, padding, "");
    progress.drawn_width = width + padding;
    progress.drawn_at = Clock::now();
}

void clear_progress_line() {
    if (progress.drawn_width == 0) return;
    std::fprintf(stderr, "\r%*s\r", progress.drawn_width, "");
    progress.drawn_width = 0;
}

double seconds_since_start() {
    return std::chrono::duration<double>(Clock::now() - progress.start).count();
}
