// A lesson sheet as one self-contained HTML5 page in UTF-8, made for printing on A4: the
// puzzles, so many a page, then their answers. No script, nothing fetched; the style is
// inline. The sheet's own words are the messages' (cli/messages.h), in the user's
// language.
//
// For programs and tests, the element that draws a puzzle carries data-puzzle (81 digits,
// 0 for an empty cell) and holds as text only the givens, in row order; the element that
// draws an answer carries data-solution and holds its 81 digits as text, in row order.
#pragma once

#include "platform/utf8_text.h"
#include "sheet/sheet_puzzle.h"

enum {
    PER_PAGE_MAX = 6,
    // The widest title, in terminal columns (a Japanese character two): two lines on the
    // page, which is all the room a page of puzzles keeps for it.
    TITLE_COLUMNS_MAX = 80,
};

// What the name line under the title asks the pupil for.
enum NameField { NAME_FIELD_NAME, NAME_FIELD_DATE, NAME_FIELD_CLASS, NAME_FIELDS_MAX };

struct SheetLayout {
    int per_page;  // puzzles (and answers) a page: 1, 2, 4 or 6
    // Heads every page of puzzles, in the locale's character set; nullptr for none. A long
    // one wraps.
    const char* title;
    // The name line under the title, its fields in order; none for no line.
    NameField name_fields[NAME_FIELDS_MAX];
    int name_field_count;
    bool labels;  // what each puzzle needs, above it on the puzzle pages
};

// The sheet goes out through `write`, page 1 open.
void start_sheet(const SheetLayout& layout, WriteBytes write);
void write_puzzle_figure(const SheetPuzzle& puzzle);
// The answers start on a page of their own.
void start_answers();
void write_answer_figure(const SheetPuzzle& puzzle);
void end_sheet();
