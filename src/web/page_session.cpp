// What the page's script calls: a coaching session on the console's own narration, the
// collection reader for pasted text and picked files, and the generator. The session
// suspends the module at each key wait (ASYNCIFY), so these calls may come while a
// session is open: each works on an engine of its own.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "collection/puzzle_source.h"
#include "console/narration.h"
#include "console/reports.h"
#include "gen/generator.h"
#include "platform/web/page_platform.h"

// Hints and struck candidates, for the board the page lights up.
EM_JS(void, page_hint, (int kind, int row, int column, int digit),
      { pageHint(kind, row, column, digit); });
EM_JS(void, page_struck, (const uint16_t* digits_by_cell),
      { pageStruck(HEAPU16.subarray(digits_by_cell >> 1, (digits_by_cell >> 1) + 81)); });

// What the collection reader found besides the puzzle taken.
enum SkipKind { SKIP_SHORT_LINE, SKIP_SHORT_ROWS, SKIP_BAD_ROW, SKIP_UNLISTED };
EM_JS(void, page_skipped, (int kind, double line, double count, double last_line),
      { pageSkipped(kind, line, count, last_line); });

// The page's one session; a new one starts only once the last has ended (the page
// quits it first).
struct PageSession : Session {
    // The candidates as they stood at the last pause: a report's struck candidates are
    // what it took from them.
    CandidateGrid candidates_at_pause;
};

static PageSession page_session;

static void tell_hint(Session&, HintKind kind, int row, int column, int digit) {
    page_hint(kind, row, column, digit);
}

static void pause_and_remember(Engine& engine) {
    PageSession& session = static_cast<PageSession&>(engine);
    session.candidates_at_pause = session.candidates;
    console_dialogue.pause(engine);
}

static void show_report_and_strikes(Engine& engine, const EliminationReport& report) {
    PageSession& session = static_cast<PageSession&>(engine);
    uint16_t struck[81] = {};
    for (int flag = 0; flag < 729; flag++) {
        if (session.candidates_at_pause.flags[flag] == 1 && session.candidates.flags[flag] == 0) {
            struck[flag / 9] |= static_cast<uint16_t>(1u << (flag % 9));
        }
    }
    session.candidates_at_pause = session.candidates;
    page_struck(struck);
    console_dialogue.show_report(engine, report);
}

static const HintDialogue page_dialogue = {
    pause_and_remember,
    console_dialogue.announce_advanced,
    show_report_and_strikes,
};

extern "C" {

// The console's whole dialogue on `puzzle` (the text of a puzzle file, kept by the page
// until the session ends). Returns at the first key wait; ends by exit, as the console does.
EMSCRIPTEN_KEEPALIVE void page_coach(const char* puzzle) {
    open_puzzle_text(puzzle);
    page_session = PageSession();
    page_session.hint_dialogue = &page_dialogue;
    page_session.hint_observer = tell_hint;
    coach_puzzle(page_session);
}

EMSCRIPTEN_KEEPALIVE const int8_t* page_board() {
    return page_session.board.cells;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* page_candidates() {
    return page_session.candidates.flags;
}

}  // extern "C"

// The first puzzle of a pasted text or a picked file, in `taken`.
struct FirstPuzzle {
    Board cells;
    uint64_t line = 0;    // 0 while none is found
    uint64_t others = 0;  // puzzles after it
};

static void take_first(void* context, uint64_t line, const Board& cells) {
    FirstPuzzle& first = *static_cast<FirstPuzzle*>(context);
    if (first.line != 0) {
        first.others++;
        return;
    }
    first.cells = cells;
    first.line = line;
}

static void tell_short_line(void*, uint64_t line, int cells) {
    page_skipped(SKIP_SHORT_LINE, line, cells, 0);
}

static void tell_short_rows(void*, uint64_t first_line, int rows) {
    page_skipped(SKIP_SHORT_ROWS, first_line, rows, 0);
}

static void tell_bad_row(void*, uint64_t line, int cells, bool) {
    page_skipped(SKIP_BAD_ROW, line, cells, 0);
}

static void tell_unlisted(void*, uint64_t count, uint64_t first_line, uint64_t last_line) {
    page_skipped(SKIP_UNLISTED, first_line, count, last_line);
}

static void ignore_event(void*) {}
static void ignore_count(void*, uint64_t) {}

// Writes the puzzle as a puzzle file's 81 digits, 0 for an empty cell.
static void write_digits(const Board& cells, char* out) {
    for (int cell = 0; cell < 81; cell++) out[cell] = static_cast<char>('1' + cells.cells[cell]);
    out[81] = '\0';
}

extern "C" {

// Reads `text` as masumekuri-rate reads a file: the first puzzle's 81 digits go to `out`
// (82 bytes); every part skipped on the way is told to the page. Returns the puzzle's line
// (0: none), and in `others` how many puzzles follow it.
EMSCRIPTEN_KEEPALIVE double page_read_puzzle(const char* text, int length, char* out,
                                             double* others) {
    FirstPuzzle first;
    const SourceSink sink = {&first,       take_first,    tell_short_line, tell_short_rows,
                             tell_bad_row, tell_unlisted, ignore_event,    ignore_count};
    // fmemopen takes no empty buffer; an empty text has no puzzle.
    std::FILE* input = length > 0 ? fmemopen(const_cast<char*>(text), length, "rb") : nullptr;
    if (input != nullptr) {
        // Too large for the module's stack.
        static PuzzleReader reader;
        read_puzzle_source(reader, input, sink);
        std::fclose(input);
    }
    *others = static_cast<double>(first.others);
    if (first.line == 0) return 0;
    write_digits(first.cells, out);
    return static_cast<double>(first.line);
}

// Makes a puzzle with the generator: what its narration needs and its symmetry, from
// `seed`; its 81 digits go to `out` (82 bytes). Returns the tries it took.
EMSCRIPTEN_KEEPALIVE int page_make_puzzle(int needs, int symmetry, double seed, char* out) {
    RandomSource random;
    seed_random_source(random, static_cast<uint64_t>(seed));
    Board puzzle;
    int tries = 1;
    // Minimal puzzles, as the generator makes them unless asked for more givens.
    while (!try_puzzle(static_cast<Needs>(needs), static_cast<Symmetry>(symmetry), 0, random,
                       puzzle)) {
        tries++;
    }
    write_digits(puzzle, out);
    return tries;
}

}  // extern "C"
