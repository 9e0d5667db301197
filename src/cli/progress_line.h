// The line that shows how a long run is going, on standard error, for the programs that
// work through many puzzles (the rater, the generator). It is drawn only when standard
// error is a terminal and standard output is not that same terminal (the line would land
// among the program's own lines), only once the run has lasted a second, and then
// redrawn in place now and then.
#pragma once

// Called once, when the run starts: the clock starts, and whether a line can be shown
// is decided.
void start_progress_line();

// Whether a line is to be drawn now; the caller then formats it and draws it.
bool progress_line_due();

// Draws `text` over the line drawn before, in place.
void draw_progress_line(const char* text);

// Takes the line off the screen, before any other line goes to standard error.
void clear_progress_line();

double seconds_since_start();
