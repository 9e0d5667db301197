#include "rating/rating.h"

#include "engine/hint_search.h"
#include "solver/solver.h"

// The rating the hooks count into; set for the length of one rate_puzzle.
static Rating* counting;

static void no_pause() {}

// Each announcement comes before the eliminations it leads to: until the first report,
// the candidates it sees are those the first elimination starts from.
static void count_announcement() {
    counting->advanced++;
    FirstElimination& first = counting->first_elimination;
    if (first.report.kind == 0) first.candidates_before = candidates;
}

// The coach words kinds 1 and 2 as box-line reports and every other kind as twins.
static void count_report(const EliminationReport& report) {
    FirstElimination& first = counting->first_elimination;
    if (first.report.kind == 0) first.report = report;
    if (report.kind == REPORT_COLUMNS || report.kind == REPORT_ROWS) {
        counting->box_line++;
    } else {
        counting->hidden_pairs++;
    }
}

static const HintDialogue counting_dialogue = {no_pause, count_announcement, count_report};

static void count_hint(HintKind kind, int, int, int) {
    counting->hints++;
    switch (kind) {
        case HINT_COLUMN_SINGLE:
            counting->column_singles++;
            break;
        case HINT_ROW_SINGLE:
            counting->row_singles++;
            break;
        case HINT_BOX_SINGLE:
            counting->box_singles++;
            break;
        default:
            counting->only_values++;
            break;
    }
}

static int count_empty_cells() {
    int empty = 0;
    for (const int8_t cell : board.cells) empty += cell < 0;
    return empty;
}

// Every placement and strike of the engine holds in every solution of the givens. So when
// the narration finishes, with no repeated givens, the board it filled is the one and only
// solution; and when it is stuck, the board where it stopped has the same solutions as the
// givens and is quicker to search. Repeated givens have none.
static int count_solutions_after_narration(const Rating& rating) {
    if (!rating.valid) return 0;
    if (rating.finished) return 1;
    return count_solutions(board, 2);
}

void rate_narration(const Board& givens, Rating& rating) {
    rating = Rating{};
    board = givens;
    Conflict conflict;
    rating.valid = find_conflict(conflict) == 0;
    derive_candidates();

    const HintDialogue* const saved_dialogue = hint_dialogue;
    hint_dialogue = &counting_dialogue;
    counting = &rating;
    rating.finished = follow_hints(count_hint) == HINT_SOLVED;
    hint_dialogue = saved_dialogue;
    rating.empty_left = count_empty_cells();
}

void rate_puzzle(const Board& givens, Rating& rating) {
    rate_narration(givens, rating);
    rating.solutions = count_solutions_after_narration(rating);
}

NarrationClass narration_class(const Rating& rating) {
    if (!rating.finished) return CLASS_NEEDS_MORE;
    if (rating.box_line > 0 && rating.hidden_pairs > 0) return CLASS_BOTH;
    if (rating.box_line > 0) return CLASS_BOX_LINE;
    if (rating.hidden_pairs > 0) return CLASS_TWINS;
    return CLASS_BASIC_MOVES;
}
