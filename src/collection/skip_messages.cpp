#include "collection/skip_messages.h"

#include <cassert>
#include <cstring>

#include "cli/messages.h"
#include "platform/system.h"

static SkippedInput& input_of(void* context) {
    return *static_cast<SkippedInput*>(context);
}

const char* input_name(const char* source) {
    return std::strcmp(source, "-") == 0 ? _("standard input") : source;
}

void skip_short_line(void* context, uint64_t line, int cells) {
    SkippedInput& input = input_of(context);
    input.count++;
    // TRANSLATORS: FILE:LINE: and the cells the line holds.
    write_message(_("%s:%llu: only %d of 81 cells; line skipped"), input_name(input.source),
                  wide(line), cells);
}

void skip_short_rows(void* context, uint64_t first_line, int rows) {
    SkippedInput& input = input_of(context);
    input.count++;
    // TRANSLATORS: FILE:LINE: of the grid's first row, and the rows it had.
    write_message(_("%s:%llu: only %d of 9 rows; grid skipped"), input_name(input.source),
                  wide(first_line), rows);
}

void skip_unlisted_problems(void* context, uint64_t count, uint64_t first_line,
                            uint64_t last_line) {
    SkippedInput& input = input_of(context);
    input.count += count;
    write_message(P_("%s:%llu-%llu: %llu more short line, not listed one by one (the input"
                     " cannot be read twice); skipped",
                     "%s:%llu-%llu: %llu more short lines, not listed one by one (the input"
                     " cannot be read twice); skipped",
                     count),
                  input_name(input.source), wide(first_line), wide(last_line), wide(count));
}

void skip_bad_row(void* context, uint64_t line, int cells, bool text) {
    SkippedInput& input = input_of(context);
    input.count++;
    if (text) {
        // TRANSLATORS: FILE:LINE: of the grid's first bad row.
        write_message(_("%s:%llu: a grid row with text in it; grid skipped"),
                      input_name(input.source), wide(line));
    } else {
        // TRANSLATORS: FILE:LINE: of the grid's first bad row, and the cells it holds.
        write_message(P_("%s:%llu: a grid row of %d cell, not 9; grid skipped",
                         "%s:%llu: a grid row of %d cells, not 9; grid skipped", cells),
                      input_name(input.source), wide(line), cells);
    }
}

void note_coach_reading(void* context) {
    // TRANSLATORS: FILE: the input, all of whose digits are read as one puzzle.
    write_message(_("%s: no line holds 9 or 81 cells; read as the coach reads a puzzle file,"
                    " its digits as one puzzle on line 1"),
                  input_name(input_of(context).source));
}

// Where part `number` of `count` starts in `size` bytes: number * size / count, without
// overflow for counts below 2^32.
static uint64_t part_start(uint64_t size, uint64_t number, uint64_t count) {
    assert(count < (uint64_t{1} << 32) && number <= count);
    return size / count * number + size % count * number / count;
}

bool read_named_input_part(PuzzleReader& reader, const char* name, const SourceSink& sink,
                           uint64_t* size, const InputPart& part) {
    const bool standard_input = std::strcmp(name, "-") == 0;
    if (standard_input) set_binary_mode(stdin);  // every byte as it is, Ctrl+Z and CR included
    std::FILE* input = standard_input ? stdin : open_file_for_reading(name, false);
    if (input == nullptr) return false;
    const uint64_t file_size = regular_file_size(input);
    if (size != nullptr) *size = file_size;
    int error = 0;
    if (part.count == 1) {
        error = read_puzzle_source(reader, input, sink);
    } else if (stream_position(input) != 0) {
        // TRANSLATORS: FILE: an input given with --part that is no file read from its start.
        report(_("%s: only a file can be read in parts"), input_name(name));
        if (!standard_input) std::fclose(input);
        return false;
    } else {
        // The last part takes all that follows, should the file have grown.
        const uint64_t end =
            part.number == part.count ? UINT64_MAX : part_start(file_size, part.number, part.count);
        error = read_puzzle_source_part(reader, input, sink,
                                        part_start(file_size, part.number - 1, part.count), end);
    }
    if (error != 0) report(_("cannot read %s: %s"), input_name(name), std::strerror(error));
    if (!standard_input) std::fclose(input);
    return error == 0;
}

bool read_named_input(PuzzleReader& reader, const char* name, const SourceSink& sink,
                      uint64_t* size) {
    return read_named_input_part(reader, name, sink, size, InputPart{1, 1});
}
