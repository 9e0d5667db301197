// What a program says about an input as the collection reader reads it: the parts it
// skips, one message line each on standard error, in the user's language, and a count;
// and an input that cannot be read.
#pragma once

#include <cstdint>

#include "collection/puzzle_source.h"

// The context of the callbacks below, for one input.
struct SkippedInput {
    const char* source;  // the input's name as given, "-" for standard input
    uint64_t count;      // lines and grids skipped, counted up and never reset here
};

// The name an input goes by in messages: the name given, and for standard input ("-")
// the one the coach uses too.
const char* input_name(const char* source);

// SourceSink callbacks; `context` is a SkippedInput. The coach's reading is no skip: it
// is told, not counted.
void skip_short_line(void* context, uint64_t line, int cells);
void skip_short_rows(void* context, uint64_t first_line, int rows);
void skip_bad_row(void* context, uint64_t line, int cells, bool text);
void skip_unlisted_problems(void* context, uint64_t count, uint64_t first_line, uint64_t last_line);
void note_coach_reading(void* context);

// Reads the input named `name` ("-": standard input, every byte as it is) with `reader`
// and `sink`, as read_puzzle_source does, once `size` (unless null) holds the size of a regular
// file (0 for anything else). False when it cannot be opened or read to its end; standard error
// then says why.
bool read_named_input(PuzzleReader& reader, const char* name, const SourceSink& sink,
                      uint64_t* size);

// One of `count` parts of an input, from 1, cut in bytes: part `number` is told what
// starts from (number - 1) / count of the input's size up to number / count.
struct InputPart {
    uint64_t number;
    uint64_t count;
};

// The same for one part of the input, which must be a file (regular, read again from its
// start by each part); standard error says so when it is not.
bool read_named_input_part(PuzzleReader& reader, const char* name, const SourceSink& sink,
                           uint64_t* size, const InputPart& part);
