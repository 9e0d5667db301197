// What the rater tells the person on standard error besides the problems it finds: a
// progress line while a long run works (on a terminal only) and a summary at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rating/rating.h"

struct RunTotals {
    uint64_t rated;
    uint64_t finished;
    uint64_t stuck;
    uint64_t invalid;
    uint64_t skipped;               // short lines, and grids short or with a bad row
    uint64_t unreadable_files;      // inputs that could not be opened or read to their end
    uint64_t classes[CLASS_COUNT];  // the valid puzzles rated, by class
};

// Where the run is, for the progress line.
struct RunPosition {
    uint64_t puzzles;
    uint64_t bytes_read;  // of the current input
    uint64_t size;        // of the current input when it is a regular file, else 0
    int input_number;     // from 1
    int input_count;
};

// "N puzzles, R a second" and, when the size is known, how much of the input is read.
void format_progress(char* out, std::size_t size, const RunPosition& position, double seconds);

// "N puzzles rated: F finished, S stuck, I invalid; K lines and grids skipped; T s,
// R puzzles a second", and with `by_class`, after the first clause, how many valid
// puzzles fall in each class. T is in milliseconds under a second.
void format_summary(char* out, std::size_t size, const RunTotals& totals, double seconds,
                    bool by_class);

// The progress line (cli/progress_line.h), drawn now and then: where the run is.
void show_progress(const RunPosition& position);
