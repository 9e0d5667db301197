#include "gen/progress.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "gen/messages.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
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

// Whether two descriptors are the same terminal. A Windows process has one console.
static bool same_terminal(int a, int b) {
#ifdef _WIN32
    (void)a;
    (void)b;
    return true;
#else
    struct stat first;
    struct stat second;
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
#endif
}

void start_progress() {
    const int output = fileno(stdout);
    const int errors = fileno(stderr);
    progress.start = Clock::now();
    progress.shown = isatty(errors) && !(isatty(output) && same_terminal(output, errors));
    progress.drawn_width = 0;
}

static long long milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

void show_progress(uint64_t made, uint64_t count, uint64_t tries) {
    if (!progress.shown) return;
    const Clock::time_point now = Clock::now();
    if (milliseconds(now - progress.start) < FIRST_DRAW_AFTER_MS) return;
    if (progress.drawn_width > 0 && milliseconds(now - progress.drawn_at) < REDRAW_AFTER_MS) return;
    char line[160];
    std::snprintf(line, sizeof line, PROGRESS_LINE, made, count, tries, seconds_since_start());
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
