/*
 * Fills a SheetPuzzle from a board of givens. It rates the board and derives the puzzle's needs
 * and stars from the rating, copies its first box-line and first twins eliminations into marked
 * steps, and finds the solution when there is exactly one. mark_step restores the candidates from
 * just before each step, then marks area, focus and touched cells by the step's kind.
 */
#include "sheet/sheet_puzzle.h"

#include <initializer_list>

#include "solver/solver.h"

// Zero solutions is tested before more than one; only then is the narration class cast, since the
// first five SheetNeeds equal those classes.
static SheetNeeds needs_of(const Rating& rating) {
    if (rating.solutions == 0) return SHEET_NO_SOLUTION;
    if (rating.solutions > 1) return SHEET_TWO_SOLUTIONS;
    return static_cast<SheetNeeds>(narration_class(rating));
}

void prepare_sheet_puzzle(int number, const Board& givens, SheetPuzzle& puzzle) {
    Rating rating;
    rate_puzzle(givens, rating);
    puzzle.number = number;
    puzzle.givens = givens;
    puzzle.solution = givens;
    puzzle.needs = needs_of(rating);
    // needs is set first, because has_answer reads it.
    puzzle.stars = has_answer(puzzle) ? difficulty_stars(rating) : 0;
    puzzle.box_line = rating.box_line;
    puzzle.hidden_pairs = rating.hidden_pairs;
    puzzle.step_count = 0;
    // Box-line comes before twins, as steps keeps them; kind 0 means none was found, so at most
    // two are added, fitting steps[2].
    for (const FirstElimination* first : {&rating.first_box_line, &rating.first_twins}) {
        if (first->report.kind != 0) mark_step(*first, puzzle.steps[puzzle.step_count++]);
    }
    if (has_answer(puzzle)) {
        // With one solution, any random choice finds that one.
        RandomSource random;
        seed_random_source(random, 1);
        fill_random_solution(puzzle.solution, random);
    }
}

int difficulty_stars(const Rating& rating) {
    // An unfinished rating means the coach ran out of hints. One box-line step and no pairs gives
    // 3 stars; two steps give 4; basic moves with 46 hints give 2, with 45 give 1.
    if (!rating.finished) return STARS_MAX;
    const int advanced_steps = rating.box_line + rating.hidden_pairs;
    if (advanced_steps > 1) return 4;
    if (advanced_steps == 1) return 3;
    return rating.hints > EASY_EMPTY_CELLS_MAX ? 2 : 1;
}

static int cell_of(int row, int column) {
    return row * 9 + column;
}

static void mark_row(bool (&cells)[81], int row) {
    for (int column = 0; column < 9; column++) cells[cell_of(row, column)] = true;
}

static void mark_column(bool (&cells)[81], int column) {
    for (int row = 0; row < 9; row++) cells[cell_of(row, column)] = true;
}

static void mark_box(bool (&cells)[81], int top, int left) {
    // i walks the box row by row: i = 5 is row top+1, column left+2.
    for (int i = 0; i < 9; i++) cells[cell_of(top + i / 3, left + i % 3)] = true;
}

static void mark_box_line(SheetStep& step) {
    const bool stack = step.report.kind == REPORT_COLUMNS;
    for (int k = 0; k < step.strikes.confinement_count; k++) {
        const Confinement& confinement = step.strikes.confinements[k];
        bool line_cells[81] = {};
        bool box_cells[81] = {};
        if (stack) {
            mark_column(line_cells, confinement.line);
        } else {
            mark_row(line_cells, confinement.line);
        }
        // Boxes count row by row: box 5 has top 3 and left 6.
        mark_box(box_cells, confinement.box / 3 * 3, confinement.box % 3 * 3);
        for (int cell = 0; cell < 81; cell++) {
            step.area[cell] |= line_cells[cell] || box_cells[cell];
            step.focus[cell] |= line_cells[cell] && box_cells[cell];
            // Only crossing cells where digit_a was a candidate are touched here; the struck cells
            // follow from the record.
            step.touched[cell] |= line_cells[cell] && box_cells[cell] &&
                                  (step.candidates[cell] >> step.report.digit_a & 1);
        }
        for (int i = 0; i < confinement.struck_count; i++)
            step.touched[confinement.struck_cells[i]] = true;
    }
}

static void mark_twins(SheetStep& step) {
    const EliminationReport& report = step.report;
    if (report.kind == REPORT_ROW_PAIR) {
        mark_row(step.area, report.index_a);
    } else if (report.kind == REPORT_COLUMN_PAIR) {
        // A column pair uses index_b as its column; a box takes index_a and index_b as its top row
        // and left column.
        mark_column(step.area, report.index_b);
    } else {
        mark_box(step.area, report.index_a, report.index_b);
    }
    for (int k = 0; k < step.strikes.pair_count; k++) {
        for (const int8_t cell : step.strikes.pairs[k].cells) {
            step.focus[cell] = true;
            step.touched[cell] = true;
        }
    }
}

void mark_step(const FirstElimination& first, SheetStep& step) {
    step = {};
    step.report = first.report;
    step.strikes = first.strikes;
    for (int cell = 0; cell < 81; cell++)
        step.candidates[cell] =
            static_cast<uint16_t>(first.candidates[cell] | first.strikes.lost[cell]);
    if (first.report.kind == REPORT_COLUMNS || first.report.kind == REPORT_ROWS) {
        mark_box_line(step);
    } else {
        mark_twins(step);
    }
}
