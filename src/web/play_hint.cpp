// What the page's play mode asks of the module: the coach's next hint for the board as the
// learner has it, in the console's own words, and the puzzle's solution. Each call works on an
// engine of its own and never waits for a key, so it may come while the coach's session is
// suspended at a pause.
#include <emscripten.h>

#include <cassert>
#include <cstdio>
#include <cstring>

#include "console/narration.h"
#include "console/reports.h"
#include "model/puzzle_text.h"
#include "solver/solver.h"

// The hint's texts, one for each stretch of the narration between two pauses, and what it
// lights: the strike record of the report a text ends with, and the hint found.
EM_JS(void, play_hint_text, (const char* bytes, int length, const int32_t* report), {
    playHintText(HEAPU8.slice(bytes, bytes + length),
                 report ? HEAP32.slice(report >> 2, (report >> 2) + 172) : null);
});
EM_JS(void, play_hint_found, (int kind, int row, int column, int digit),
      { playHintFound(kind, row, column, digit); });

// A report and its strike record, flat for the script (172 numbers):
//   kind, index_a, index_b, digit_a, digit_b,
//   lost[81] (bit d: digit d struck from the cell),
//   confinement count, then six times line, box, held, struck count, struck cells[6],
//   pair count, then four times the pair's cells[2], digits[2], lost[2].
enum { REPORT_NUMBERS = 5 + 81 + 1 + 6 * 10 + 1 + 4 * 6 };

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
        out[at++] = confinement.struck_count;
        for (const int8_t cell : confinement.struck_cells) out[at++] = cell;
    }
    out[at++] = strikes.pair_count;
    for (const TwinPair& pair : strikes.pairs) {
        for (const int8_t cell : pair.cells) out[at++] = cell;
        for (const int8_t digit : pair.digits) out[at++] = digit;
        for (const uint16_t lost : pair.lost) out[at++] = lost;
    }
    assert(at == REPORT_NUMBERS);
}

// The narration of one hint as it is written: the bytes since the last pause, and the
// report they end with, if any. Every pause ends a text; the space given back only
// continues.
struct HintTexts final : KeySource, OutputSink {
    char bytes[1024];
    int length = 0;
    bool has_report = false;
    int32_t report[REPORT_NUMBERS];

    void write(const char* text, std::size_t count) override {
        // A hint's longest stretch is the announcement and one report, some 150 bytes.
        assert(length + count <= sizeof bytes);
        if (length + count > sizeof bytes) return;
        std::memcpy(bytes + length, text, count);
        length += static_cast<int>(count);
    }

    int next_key() override {
        end_text();
        return ' ';
    }

    // Hands the stretch written since the last pause to the page; an empty one (two pauses
    // in a row) is no text.
    void end_text() {
        if (length > 0) play_hint_text(bytes, length, has_report ? report : nullptr);
        length = 0;
        has_report = false;
    }
};

// The console's dialogue, keeping each report's strike record for the text it ends.
struct PlayDialogue final : ConsoleDialogue {
    PlayDialogue(Session& session, HintTexts& texts) : ConsoleDialogue(session), texts(texts) {}

    void show_report(const EliminationReport& report) override {
        flatten_report(report, session.current_strikes, texts.report);
        texts.has_report = true;
        ConsoleDialogue::show_report(report);
    }

    HintTexts& texts;
};

// The hint, as its first stage is told.
static void tell_found(Session&, const HintStage& told) {
    if (told.stage == 1) play_hint_found(told.kind, told.row, told.column, told.digit);
}

extern "C" {

// The coach's next hint for the puzzle whose givens are `cells` (81 characters, "0" for an
// empty cell): the texts and the hint told to the page as the console narrates them, up to
// the hint's third text or the closing text. Returns the hint's kind.
EMSCRIPTEN_KEEPALIVE int page_play_hint(const char* cells) {
    Session session;
    HintTexts texts;
    PlayDialogue dialogue(session, texts);
    session.board = board_of_digits(cells);
    derive_candidates(session);
    session.hint_dialogue = &dialogue;
    session.key_source = &texts;
    session.output_sink = &texts;
    session.hint_observer = tell_found;
    const HintKind kind = narrate_next_hint(session);
    texts.end_text();
    return kind;
}

// How many solutions the givens (81 characters, "0" for an empty cell) have: 0, 1, or 2
// for two or more.
EMSCRIPTEN_KEEPALIVE int page_count_solutions(const char* givens) {
    return count_solutions(board_of_digits(givens), 2);
}

}  // extern "C"
