// What masumekuri-gen shows while it works: a progress line on standard error, when that
// is a terminal and standard output is not the same terminal (the puzzles would get
// mixed with it), and the time taken for the summary.
#pragma once

#include <cstdint>

void start_progress();

// Drawn once the run has lasted a second, then redrawn in place now and then.
void show_progress(uint64_t made, uint64_t count, uint64_t tries);

// Takes the line off the screen, before anything else goes to standard error.
void clear_progress();

double seconds_since_start();
