// The rater's output: one CSV row a puzzle under a fixed header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/puzzle.h"
#include "rate/progress.h"
#include "rating/rating.h"

extern const char CSV_HEADER[];  // the header line, line feed included

// Where the bytes of a row go: standard output in the rater, a buffer in the tests.
using ByteWriter = void (*)(const char* bytes, std::size_t length);

// Writes the source field: the input's name with its control bytes escaped as standard
// error writes them ("\x1b", "\n"; no character set is assumed), quoted (inner quotes
// doubled) when it holds a comma or a double quote.
void write_csv_source(ByteWriter write, const char* name);

// The bytes write_csv_source writes for `name`.
std::size_t csv_source_length(const char* name);

enum { CSV_ROW_TAIL_MAX = 256 };

// The rest of a row after its source field: ",LINE,PUZZLE,...,EMPTY_LEFT,SOLUTIONS" and
// the line feed, with 0 for an empty cell. `out` holds CSV_ROW_TAIL_MAX bytes; returns the
// length.
std::size_t format_csv_row_tail(char* out, uint64_t line, const Board& puzzle,
                                const Rating& rating);

// --summary-only: the run's counts as one CSV row under its own header, so that the
// summaries of the parts of a collection add up, column by column, to the whole's.
extern const char SUMMARY_HEADER[];  // the header line, line feed included

enum { SUMMARY_ROW_MAX = 256 };

// The row of counts and its line feed; `out` holds SUMMARY_ROW_MAX bytes. Returns the length.
std::size_t format_summary_row(char* out, const RunTotals& totals);
