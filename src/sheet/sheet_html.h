// A lesson sheet as one self-contained HTML5 page in UTF-8, made for printing on A4: the
// puzzles, so many a page, then their answers. No script, nothing fetched; the style is
// inline. The sheet's own words are the messages' (cli/messages.h), in the user's
// language.
//
// For programs and tests, the element that draws a puzzle carries data-puzzle (81 digits,
// 0 for an empty cell) and holds as text only the givens, in row order; the element that
// draws an answer carries data-solution and holds its 81 digits as text, in row order (the
// candidates it draws in the cells of a marked step are in an element of their own).
#pragma once

#include "platform/utf8_text.h"
#include "sheet/qr_code.h"
#include "sheet/sheet_puzzle.h"

enum {
    PER_PAGE_MAX = 6,
    // Answers go six a page whatever the puzzles do: a teacher marks from a few pages.
    ANSWERS_PER_PAGE = 6,
    // The widest title, in terminal columns (a Japanese character two): two lines on the
    // page, which is all the room a page of puzzles keeps for it.
    TITLE_COLUMNS_MAX = 80,
    // The longest address of the coach's page: with a puzzle after it, a QR code that a
    // tablet reads from paper.
    PAGE_URL_BYTES_MAX = 200,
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
    // The coach's page on the school's server, in the locale's character set: each puzzle
    // gets a QR code of this, "#" and its 81 digits, and its answer the address as text.
    // nullptr for none.
    const char* page_url;
};

// A sheet being written, from start_sheet to end_sheet; the caller keeps it.
struct SheetWriter {
    SheetLayout layout;
    WriteBytes write;
    void* context;  // handed to `write`
    bool page_open;
    bool answers;  // the pages of answers have begun
    int figures_on_page;
    QrCode qr_code;  // room to make each puzzle's code in, with --page-url
};

// The sheet goes out through `write`, page 1 open.
void start_sheet(SheetWriter& sheet, const SheetLayout& layout, WriteBytes write, void* context);
void write_puzzle_figure(SheetWriter& sheet, const SheetPuzzle& puzzle);
// The answers start on a page of their own.
void start_answers(SheetWriter& sheet);
void write_answer_figure(SheetWriter& sheet, const SheetPuzzle& puzzle);
void end_sheet(SheetWriter& sheet);
