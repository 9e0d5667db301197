#include "cli/progress_line.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "cli/messages.h"
#include "platform/system.h"

using Clock = std::chrono::steady_clock;

enum { FIRST_DRAW_AFTER_MS = 1000, REDRAW_AFTER_MS = 250 };

static struct {
    Clock::time_point start;
    Clock::time_point drawn_at;
    bool shown;       // standard error is a terminal of its own
    int drawn_width;  // columns the line on the screen takes; 0 when none is shown
} progress;

void start_progress_line() {
    progress.start = Clock::now();
    progress.shown = is_terminal(stderr) && !errors_share_output_terminal();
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

// One write, so that the terminal never shows half a line.
static void write_line(const char* format, const char* text, int blanks) {
    char line[1024];
    const int length = std::snprintf(line, sizeof line, format, text, blanks, "");
    if (length > 0) write_errors(line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
}

void draw_progress_line(const char* text) {
    const int width = display_width(text);
    // Blanks over what is left of a longer line drawn before.
    const int padding = progress.drawn_width > width ? progress.drawn_width - width : 0;
    write_line("\r%s%*s", text, padding);
    progress.drawn_width = width + padding;
    progress.drawn_at = Clock::now();
}

void clear_progress_line() {
    if (progress.drawn_width == 0) return;
    write_line("\r%s%*s\r", "", progress.drawn_width);
    progress.drawn_width = 0;
}

double seconds_since_start() {
    return std::chrono::duration<double>(Clock::now() - progress.start).count();
}
