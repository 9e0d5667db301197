// What the page's script calls: a coaching session on the console's own narration, the
// collection reader for pasted text and picked files, the generator and the solver. The
// session suspends the module at each key wait (ASYNCIFY), so these calls may come while
// a session is open: each works on an engine of its own.
#include <emscripten.h>

#include <cassert>
#include <cstdio>
#include <cstring>

#include "collection/puzzle_source.h"
#include "console/narration.h"
#include "console/reports.h"
#include "gen/generator.h"
#include "model/puzzle_text.h"
#include "platform/web/page_platform.h"
#include "solver/solver.h"

// What the narration tells, for the page to draw beside its text: each stage of a hint
// and the ending, the advanced-puzzle text, and each report with the strikes it records.
EM_JS(void, page_stage, (int kind, int row, int column, int digit, int stage),
      { pageStage(kind, row, column, digit, stage); });
EM_JS(void, page_advanced, (), { pageAdvanced(); });
EM_JS(void, page_report, (int kind, int index_a, int index_b, int digit_a, int digit_b),
      { pageReport(kind, index_a, index_b, digit_a, digit_b); });
EM_JS(void, page_report_lost, (const uint16_t* lost_by_cell),
      { pageReportLost(HEAPU16.slice(lost_by_cell >> 1, (lost_by_cell >> 1) + 81)); });
EM_JS(void, page_report_confinement, (int line, int box, int held, const int8_t* struck, int count),
      {
          pageReportConfinement(line, box, held,
                                Array.from(HEAP8.subarray(struck, struck + count)));
      });
EM_JS(void, page_report_pair,
      (int cell_a, int cell_b, int digit_a, int digit_b, int lost_a, int lost_b), {
          pageReportPair([ cell_a, cell_b ], [ digit_a, digit_b ], [ lost_a, lost_b ]);
      });
// Givens that repeat a digit in a unit (UnitKind, the row, column or box 0..8, the digit).
EM_JS(void, page_repeated_given, (int unit, int index, int digit),
      { pageRepeatedGiven(unit, index, digit); });
// The engine's numbering of hints, reports and units, for the script to name them.
EM_JS(void, page_take_kinds,
      (int only_value, int column_single, int row_single, int box_single, int solved, int none,
       int report_columns, int report_rows, int report_row_pair, int report_column_pair,
       int report_box_pair, int unit_row, int unit_column, int unit_box),
      {
          pageTakeKinds({
              ONLY_VALUE : only_value,
              COLUMN_SINGLE : column_single,
              ROW_SINGLE : row_single,
              BOX_SINGLE : box_single,
              SOLVED : solved,
              NONE : none,
              REPORT_COLUMNS : report_columns,
              REPORT_ROWS : report_rows,
              REPORT_ROW_PAIR : report_row_pair,
              REPORT_COLUMN_PAIR : report_column_pair,
              REPORT_BOX_PAIR : report_box_pair,
              UNIT_ROW : unit_row,
              UNIT_COLUMN : unit_column,
              UNIT_BOX : unit_box
          });
      });

// What the collection reader found besides the puzzle taken.
enum SkipKind { SKIP_SHORT_LINE, SKIP_SHORT_ROWS, SKIP_BAD_ROW, SKIP_UNLISTED };
EM_JS(void, page_skipped, (int kind, double line, double count, double last_line),
      { pageSkipped(kind, line, count, last_line); });
// The next piece of the text being read, copied to `buffer`; how many bytes (0 at its end).
EM_JS(int, page_text_piece, (char* buffer, int room, double offset),
      { return pageTextPiece(buffer, room, offset); });
EM_JS(double, page_text_length, (), { return pageTextLength(); });

// The page's one session; a new one starts only once the last has ended (the page
// quits it first).
static Session page_session;

static void tell_stage(Session&, const HintStage& told) {
    page_stage(told.kind, told.row, told.column, told.digit, told.stage);
}

// The report and every strike it records, told before its text.
static void tell_report(const EliminationReport& report, const StrikeRecord& strikes) {
    page_report(report.kind, report.index_a, report.index_b, report.digit_a, report.digit_b);
    page_report_lost(strikes.lost);
    for (int i = 0; i < strikes.confinement_count; i++) {
        const Confinement& confinement = strikes.confinements[i];
        page_report_confinement(confinement.line, confinement.box, confinement.held,
                                confinement.struck_cells, confinement.struck_count);
    }
    for (int i = 0; i < strikes.pair_count; i++) {
        const TwinPair& pair = strikes.pairs[i];
        page_report_pair(pair.cells[0], pair.cells[1], pair.digits[0], pair.digits[1], pair.lost[0],
                         pair.lost[1]);
    }
}

namespace {

// The console's dialogue, telling the page of each advanced-puzzle text and of each report
// with every strike it records, before the text.
struct PageDialogue final : ConsoleDialogue {
    explicit PageDialogue(Session& session) : ConsoleDialogue(session) {}

    void announce_advanced() override {
        page_advanced();
        ConsoleDialogue::announce_advanced();
    }

    void show_report(const EliminationReport& report) override {
        tell_report(report, session.current_strikes);
        ConsoleDialogue::show_report(report);
    }
};

}  // namespace

static PageDialogue page_dialogue(page_session);

extern "C" {

EMSCRIPTEN_KEEPALIVE void page_tell_kinds() {
    page_take_kinds(HINT_ONLY_VALUE, HINT_COLUMN_SINGLE, HINT_ROW_SINGLE, HINT_BOX_SINGLE,
                    HINT_SOLVED, HINT_NONE, REPORT_COLUMNS, REPORT_ROWS, REPORT_ROW_PAIR,
                    REPORT_COLUMN_PAIR, REPORT_BOX_PAIR, UNIT_ROW, UNIT_COLUMN, UNIT_BOX);
}

// The console's whole dialogue on `puzzle`, 81 digits (kept by the page until the session
// ends). Givens that repeat a digit are told first. Returns at the first key wait; ends
// by exit, as the console does.
EMSCRIPTEN_KEEPALIVE void page_coach(const char* puzzle) {
    Conflict conflict;
    if (find_conflict(board_of_digits(puzzle), conflict)) {
        page_repeated_given(conflict.unit, conflict.index, conflict.digit);
    }
    open_puzzle_text(puzzle);
    page_session = Session();
    page_session.hint_dialogue = &page_dialogue;
    page_session.hint_observer = tell_stage;
    coach_puzzle(page_session);
}

EMSCRIPTEN_KEEPALIVE const int8_t* page_board() {
    return page_session.board.cells;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* page_candidates() {
    return page_session.candidates.flags;
}

// One solution of the 81 digits in `digits` (82 bytes), written over them; false, with
// them unchanged, when there is none.
EMSCRIPTEN_KEEPALIVE bool page_solve(char* digits) {
    Board board = board_of_digits(digits);
    RandomSource random;
    seed_random_source(random, 1);
    if (!fill_random_solution(board, random)) return false;
    write_board_digits(board, digits);
    return true;
}

}  // extern "C"

// Every puzzle read (81 cells, -1 for an empty one), for play's list of a collection.
EM_JS(void, page_puzzle_read, (double line, const int8_t* cells),
      { playCollectionPuzzle(line, HEAP8.slice(cells, cells + 81)); });

// The first puzzle of a pasted text or a picked file, in `taken`.
struct FirstPuzzle {
    Board cells;
    uint64_t line = 0;    // 0 while none is found
    uint64_t others = 0;  // puzzles after it
};

static void take_first(void* context, uint64_t line, const Board& cells) {
    page_puzzle_read(static_cast<double>(line), cells.cells);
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

// The script's text, read a piece at a time as a stream: however large, it never has to
// fit in the module's memory. The reader may go back (to list lines it held back).
struct TextStream {
    off_t offset = 0;
};

static ssize_t read_text_piece(void* cookie, char* buffer, size_t room) {
    TextStream& stream = *static_cast<TextStream*>(cookie);
    const int count =
        page_text_piece(buffer, static_cast<int>(room), static_cast<double>(stream.offset));
    stream.offset += count;
    return count;
}

static int seek_text(void* cookie, off_t* offset, int whence) {
    TextStream& stream = *static_cast<TextStream*>(cookie);
    const off_t length = static_cast<off_t>(page_text_length());
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream.offset : length;
    const off_t target = base + *offset;
    if (target < 0 || target > length) return -1;
    stream.offset = target;
    *offset = target;
    return 0;
}

extern "C" {

// Reads the script's text (pageTextPiece) as masumekuri-rate reads a file: the first
// puzzle's 81 digits go to `out` (82 bytes); every part skipped on the way is told to the
// page. Returns the puzzle's line (0: none), and in `others` how many puzzles follow it.
EMSCRIPTEN_KEEPALIVE double page_read_puzzle(char* out, double* others) {
    FirstPuzzle first;
    const SourceSink sink = {&first,       take_first,    tell_short_line, tell_short_rows,
                             tell_bad_row, tell_unlisted, ignore_event,    ignore_count};
    TextStream stream;
    const cookie_io_functions_t functions = {read_text_piece, nullptr, seek_text, nullptr};
    std::FILE* input = fopencookie(&stream, "rb", functions);
    if (input != nullptr) {
        // Too large for the module's stack.
        static PuzzleReader reader;
        read_puzzle_source(reader, input, sink);
        std::fclose(input);
    }
    *others = static_cast<double>(first.others);
    if (first.line == 0) return 0;
    write_board_digits(first.cells, out);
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
    write_board_digits(puzzle, out);
    return tries;
}

}  // extern "C"
