// What the page's play mode asks of the module: the coach's next hint for the board as the
// learner has it, in the console's own words; the puzzle's solution; and every puzzle of a
// collection. Each call works on an engine of its own and never waits for a key, so it may
// come while the coach's session is suspended at a pause.
#include <emscripten.h>

#include <cassert>
#include <cstdio>
#include <cstring>

#include "collection/puzzle_source.h"
#include "console/narration.h"
#include "console/reports.h"
#include "solver/solver.h"

// The hint's texts, one for each stretch of the narration between two pauses, and what it
// lights: the strike record of the report a text ends with, and the hint found.
EM_JS(void, play_hint_text, (const char* bytes, int length, const int32_t* report), {
    playHintText(HEAPU8.slice(bytes, bytes + length),
                 report ? HEAP32.slice(report >> 2, (report >> 2) + 114) : null);
});
EM_JS(void, play_hint_found, (int kind, int row, int column, int digit),
      { playHintFound(kind, row, column, digit); });
EM_JS(void, play_collection_puzzle, (double line, const char* digits),
      { playCollectionPuzzle(line, UTF8ToString(digits, 81)); });

// A report and its strike record, flat for the script (114 numbers):
//   kind, index_a, index_b, digit_a, digit_b,
//   lost[81] (bit d: digit d struck from the cell),
//   confinement count, then six times line, box, held,
//   pair count, then four times the pair's two cells.
enum { REPORT_NUMBERS = 5 + 81 + 1 + 6 * 3 + 1 + 4 * 2 };

static void flatten_report(const EliminationReport& report, const StrikeRecord& strikes,
                           int32_t (&out)[REPORT_NUMBERS]) {
    int at = 0;
    out[at++] = report.kind;
    out[at++] = report.index_a;
    out[at++] = report.index_b;
    out[at++] = report.digit_a;
    out[at++] = report.digit_b;
    for (const uint16_t lost : strikes.lost) out[at++] = lost;
    assert(strikes.confinement_count <= 6 && strikes.pair_count <= 4);
    out[at++] = strikes.confinement_count;
    for (const Confinement& confinement : strikes.confinements) {
        out[at++] = confinement.line;
        out[at++] = confinement.box;
        out[at++] = confinement.held;
    }
    out[at++] = strikes.pair_count;
    for (const TwinPair& pair : strikes.pairs) {
        out[at++] = pair.cells[0];
        out[at++] = pair.cells[1];
    }
    assert(at == REPORT_NUMBERS);
}

// The narration of one hint as it is written: the bytes since the last pause, and the
// report they end with, if any. The sinks of a Session take no context: this is theirs.
static struct {
    char bytes[1024];
    int length;
    bool has_report;
    int32_t report[REPORT_NUMBERS];
} hint_text;

static void take_hint_bytes(const char* bytes, std::size_t length) {
    // A hint's longest stretch is the announcement and one report, some 150 bytes.
    assert(hint_text.length + length <= sizeof hint_text.bytes);
    std::memcpy(hint_text.bytes + hint_text.length, bytes, length);
    hint_text.length += static_cast<int>(length);
}

// Hands the stretch written since the last pause to the page; an empty one (two pauses
// in a row) is no text.
static void end_hint_text() {
    if (hint_text.length > 0) {
        play_hint_text(hint_text.bytes, hint_text.length,
                       hint_text.has_report ? hint_text.report : nullptr);
    }
    hint_text.length = 0;
    hint_text.has_report = false;
}

// Every pause ends a text; the space given back only continues.
static int pause_between_texts() {
    end_hint_text();
    return ' ';
}

static void keep_report(Engine& engine, const EliminationReport& report) {
    flatten_report(report, engine.current_strikes, hint_text.report);
    hint_text.has_report = true;
    console_dialogue.show_report(engine, report);
}

static const HintDialogue play_dialogue = {
    console_dialogue.pause,
    console_dialogue.announce_advanced,
    keep_report,
};

static void tell_found(Session&, HintKind kind, int row, int column, int digit) {
    play_hint_found(kind, row, column, digit);
}

// 81 characters "0".."9" as a board.
static Board board_of(const char* digits) {
    Board board;
    for (int cell = 0; cell < 81; cell++)
        board.cells[cell] = static_cast<int8_t>(digits[cell] - '1');
    return board;
}

// The board as 81 characters and a 0, "0" for an empty cell.
static void write_cells(const Board& board, char* out) {
    for (int cell = 0; cell < 81; cell++) out[cell] = static_cast<char>('1' + board.cells[cell]);
    out[81] = '\0';
}

extern "C" {

// The coach's next hint for the puzzle whose givens are `cells` (81 characters, "0" for an
// empty cell): the texts and the hint told to the page as the console narrates them, up to
// the hint's third text or the closing text. Returns the hint's kind.
EMSCRIPTEN_KEEPALIVE int page_play_hint(const char* cells) {
    Session session;
    session.board = board_of(cells);
    derive_candidates(session);
    session.hint_dialogue = &play_dialogue;
    session.key_source = pause_between_texts;
    session.output_sink = take_hint_bytes;
    session.hint_observer = tell_found;
    hint_text.length = 0;
    hint_text.has_report = false;
    const HintKind kind = narrate_next_hint(session);
    end_hint_text();
    return kind;
}

// How many solutions the givens have, 0, 1, or 2 for two or more; with exactly one, its
// 81 digits go to `out` (82 bytes).
EMSCRIPTEN_KEEPALIVE int page_play_solution(const char* givens, char* out) {
    Board board = board_of(givens);
    const int solutions = count_solutions(board, 2);
    if (solutions != 1) return solutions;
    RandomSource random;
    seed_random_source(random, 1);
    // One solution was counted, so the search finds it.
    if (!fill_random_solution(board, random)) return 0;
    write_cells(board, out);
    return solutions;
}

}  // extern "C"

static void tell_collection_puzzle(void*, uint64_t line, const Board& cells) {
    char digits[82];
    write_cells(cells, digits);
    play_collection_puzzle(static_cast<double>(line), digits);
}

static void ignore_short_line(void*, uint64_t, int) {}
static void ignore_bad_row(void*, uint64_t, int, bool) {}
static void ignore_unlisted(void*, uint64_t, uint64_t, uint64_t) {}
static void ignore_reading(void*) {}
static void ignore_bytes(void*, uint64_t) {}

extern "C" {

// Every puzzle of `text`, read as masumekuri-rate reads a file, told to the page in order
// with its line. (What was skipped the page has from page_read_puzzle.)
EMSCRIPTEN_KEEPALIVE void page_read_collection(const char* text, int length) {
    const SourceSink sink = {
        nullptr,        tell_collection_puzzle, ignore_short_line, ignore_short_line,
        ignore_bad_row, ignore_unlisted,        ignore_reading,    ignore_bytes};
    if (length == 0) return;
    std::FILE* input = fmemopen(const_cast<char*>(text), length, "rb");
    if (input == nullptr) return;
    read_puzzle_source(input, sink);
    std::fclose(input);
}

}  // extern "C"
