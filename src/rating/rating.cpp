#include "rating/rating.h"

#include "engine/hint_search.h"
#include "solver/solver.h"

namespace {

// The counts of the reports and announcements of one narration, on the engine it rates.
struct CountingDialogue final : HintDialogue {
    CountingDialogue(const Engine& engine, Rating& rating) : engine(engine), rating(rating) {}

    void pause() override {}

    void announce_advanced() override { rating.advanced++; }

    // The coach words kinds 1 and 2 as box-line reports and every other kind as twins.
    void show_report(const EliminationReport& report) override {
        const bool box_line = report.kind == REPORT_COLUMNS || report.kind == REPORT_ROWS;
        FirstElimination& first = box_line ? rating.first_box_line : rating.first_twins;
        if (first.report.kind == 0) keep_elimination(engine, report, first);
        if (box_line) {
            rating.box_line++;
        } else {
            rating.hidden_pairs++;
        }
    }

    const Engine& engine;
    Rating& rating;
};

}  // namespace

void keep_elimination(const Engine& engine, const EliminationReport& report,
                      FirstElimination& first) {
    first.report = report;
    first.strikes = engine.current_strikes;
    for (int cell = 0; cell < 81; cell++) {
        first.candidates[cell] = 0;
        for (int digit = 0; digit < 9; digit++) {
            const bool held = flag_at(engine, cell / 9, cell % 9, digit) != 0;
            first.candidates[cell] = static_cast<uint16_t>(first.candidates[cell] | held << digit);
        }
    }
}

static void count_hint(Rating& rating, HintKind kind) {
    rating.hints++;
    switch (kind) {
        case HINT_COLUMN_SINGLE:
            rating.column_singles++;
            break;
        case HINT_ROW_SINGLE:
            rating.row_singles++;
            break;
        case HINT_BOX_SINGLE:
            rating.box_singles++;
            break;
        default:
            rating.only_values++;
            break;
    }
}

static int count_empty_cells(const Board& board) {
    int empty = 0;
    for (const int8_t cell : board.cells) empty += cell < 0;
    return empty;
}

// Every placement and strike of the engine holds in every solution of the givens. So when
// the narration finishes, with no repeated givens, the board it filled is the one and only
// solution; and when it is stuck, the board where it stopped has the same solutions as the
// givens and is quicker to search. Repeated givens have none.
static int count_solutions_after_narration(const Rating& rating, const Board& where_it_ended) {
    if (!rating.valid) return 0;
    if (rating.finished) return 1;
    return count_solutions(where_it_ended, 2);
}

// The narration on an engine of its own, which is left where the narration ended.
static void narrate_counting(Engine& engine, const Board& givens, Rating& rating) {
    rating = Rating{};
    engine.board = givens;
    Conflict conflict;
    rating.valid = find_conflict(givens, conflict) == 0;
    derive_candidates(engine);
    CountingDialogue dialogue(engine, rating);
    engine.hint_dialogue = &dialogue;
    const bool filled = follow_hints(engine, [&rating](HintKind kind, int, int, int) {
                            count_hint(rating, kind);
                        }) == HINT_SOLVED;
    engine.hint_dialogue = &silent_dialogue;
    // Repeated givens are no puzzle to finish, even on a board with every cell filled.
    rating.finished = filled && rating.valid;
    rating.empty_left = count_empty_cells(engine.board);
}

void rate_narration(const Board& givens, Rating& rating) {
    Engine engine;
    narrate_counting(engine, givens, rating);
}

void rate_puzzle(const Board& givens, Rating& rating) {
    Engine engine;
    narrate_counting(engine, givens, rating);
    rating.solutions = count_solutions_after_narration(rating, engine.board);
}

NarrationClass narration_class(const Rating& rating) {
    if (!rating.finished) return CLASS_NEEDS_MORE;
    if (rating.box_line > 0 && rating.hidden_pairs > 0) return CLASS_BOTH;
    if (rating.box_line > 0) return CLASS_BOX_LINE;
    if (rating.hidden_pairs > 0) return CLASS_TWINS;
    return CLASS_BASIC_MOVES;
}
