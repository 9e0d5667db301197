#include "rating/rating.h"

#include "engine/hint_search.h"
#include "solver/solver.h"

namespace {

// An engine of the rating's own, and the rating its hooks count into.
struct CountingEngine : Engine {
    Rating* rating;
};

}  // namespace

static Rating& counting(Engine& engine) {
    return *static_cast<CountingEngine&>(engine).rating;
}

static void count_announcement(Engine& engine) {
    counting(engine).advanced++;
}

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

// The coach words kinds 1 and 2 as box-line reports and every other kind as twins.
static void count_report(Engine& engine, const EliminationReport& report) {
    Rating& rating = counting(engine);
    const bool box_line = report.kind == REPORT_COLUMNS || report.kind == REPORT_ROWS;
    FirstElimination& first = box_line ? rating.first_box_line : rating.first_twins;
    if (first.report.kind == 0) keep_elimination(engine, report, first);
    if (box_line) {
        rating.box_line++;
    } else {
        rating.hidden_pairs++;
    }
}

static const HintDialogue counting_dialogue = {stay_silent, count_announcement, count_report};

static void count_hint(Engine& engine, HintKind kind, int, int, int) {
    Rating& rating = counting(engine);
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
static void narrate_counting(CountingEngine& engine, const Board& givens, Rating& rating) {
    rating = Rating{};
    engine.board = givens;
    Conflict conflict;
    rating.valid = find_conflict(givens, conflict) == 0;
    derive_candidates(engine);
    engine.hint_dialogue = &counting_dialogue;
    engine.rating = &rating;
    const bool filled = follow_hints(engine, count_hint) == HINT_SOLVED;
    // Repeated givens are no puzzle to finish, even on a board with every cell filled.
    rating.finished = filled && rating.valid;
    rating.empty_left = count_empty_cells(engine.board);
}

void rate_narration(const Board& givens, Rating& rating) {
    CountingEngine engine;
    narrate_counting(engine, givens, rating);
}

void rate_puzzle(const Board& givens, Rating& rating) {
    CountingEngine engine;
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
