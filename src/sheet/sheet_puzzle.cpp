#include "sheet/sheet_puzzle.h"

#include "solver/solver.h"

static SheetNeeds needs_of(const Rating& rating) {
    if (rating.solutions == 0) return SHEET_NO_SOLUTION;
    if (rating.solutions > 1) return SHEET_TWO_SOLUTIONS;
    return static_cast<SheetNeeds>(narration_class(rating));
}

void prepare_sheet_puzzle(int number, const Board& givens, SheetPuzzle& puzzle) {
    static Rating rating;  // large (a candidate grid) and used one puzzle at a time
    rate_puzzle(givens, rating);
    puzzle.number = number;
    puzzle.givens = givens;
    puzzle.solution = givens;
    puzzle.needs = needs_of(rating);
    puzzle.hints = rating.hints;
    puzzle.box_line = rating.box_line;
    puzzle.hidden_pairs = rating.hidden_pairs;
    puzzle.first_step = rating.first_elimination.report;
    mark_first_step(rating.first_elimination, puzzle.area, puzzle.focus);
    if (has_answer(puzzle)) {
        // With one solution, any random choice finds that one.
        RandomSource random;
        seed_random_source(random, 1);
        fill_random_solution(puzzle.solution, random);
    }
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
    for (int i = 0; i < 9; i++) cells[cell_of(top + i / 3, left + i % 3)] = true;
}

namespace {

// The box-line step in a stack (columns) or a band (rows), seen through its 3x3 table of
// segments, line i against box j, as the engine sees it:
// count[i][j] is how many cells of segment (i, j) held the digit before the step.
struct SegmentTable {
    int count[3][3];
};

}  // namespace

static SegmentTable count_segments(const CandidateGrid& grid, int digit, bool stack, int first) {
    SegmentTable table = {};
    for (int i = 0; i < 3; i++) {
        for (int k = 0; k < 9; k++) {
            const int row = stack ? k : first + i;
            const int column = stack ? first + i : k;
            table.count[i][k / 3] += grid.flags[row * 81 + column * 9 + digit];
        }
    }
    return table;
}

// Which of the three counts (0, 1 or 2) is the only one above 0; -1 unless exactly one is.
static int only_non_zero(int a, int b, int c) {
    if ((a != 0) + (b != 0) + (c != 0) != 1) return -1;
    return a != 0 ? 0 : b != 0 ? 1 : 2;
}

// The segment whose confinement struck first, in the engine's order (lines, then boxes):
// a line held only in one box strikes the box's other lines, where they hold the digit;
// a box held only on one line strikes that line in the other boxes. False when none does.
static bool find_striking_segment(const SegmentTable& table, int& line, int& box) {
    for (int i = 0; i < 3; i++) {
        const int j = only_non_zero(table.count[i][0], table.count[i][1], table.count[i][2]);
        if (j >= 0 && table.count[(i + 1) % 3][j] + table.count[(i + 2) % 3][j] > 0) {
            line = i;
            box = j;
            return true;
        }
    }
    for (int j = 0; j < 3; j++) {
        const int i = only_non_zero(table.count[0][j], table.count[1][j], table.count[2][j]);
        if (i >= 0 && table.count[i][(j + 1) % 3] + table.count[i][(j + 2) % 3] > 0) {
            line = i;
            box = j;
            return true;
        }
    }
    return false;
}

static void mark_box_line(const FirstElimination& first, bool (&area)[81], bool (&focus)[81]) {
    const EliminationReport& report = first.report;
    const bool stack = report.kind == REPORT_COLUMNS;
    const int first_line = stack ? report.index_a : report.index_b;
    const SegmentTable table =
        count_segments(first.candidates_before, report.digit_a, stack, first_line);
    int line = 0;
    int box = 0;
    if (!find_striking_segment(table, line, box)) return;
    bool line_cells[81] = {};
    bool box_cells[81] = {};
    if (stack) {
        mark_column(line_cells, first_line + line);
        mark_box(box_cells, 3 * box, first_line);
    } else {
        mark_row(line_cells, first_line + line);
        mark_box(box_cells, first_line, 3 * box);
    }
    for (int cell = 0; cell < 81; cell++) {
        area[cell] = line_cells[cell] || box_cells[cell];
        focus[cell] = line_cells[cell] && box_cells[cell];
    }
}

static void mark_twins(const FirstElimination& first, bool (&area)[81], bool (&focus)[81]) {
    const EliminationReport& report = first.report;
    if (report.kind == REPORT_ROW_PAIR) {
        mark_row(area, report.index_a);
    } else if (report.kind == REPORT_COLUMN_PAIR) {
        mark_column(area, report.index_b);
    } else {
        mark_box(area, report.index_a, report.index_b);
    }
    // Each of the two digits has just these two cells in the unit.
    for (int cell = 0; cell < 81; cell++) {
        const uint8_t* digits = &first.candidates_before.flags[cell * 9];
        focus[cell] = area[cell] && digits[report.digit_a] && digits[report.digit_b];
    }
}

void mark_first_step(const FirstElimination& first, bool (&area)[81], bool (&focus)[81]) {
    for (int cell = 0; cell < 81; cell++) {
        area[cell] = false;
        focus[cell] = false;
    }
    switch (first.report.kind) {
        case REPORT_COLUMNS:
        case REPORT_ROWS:
            mark_box_line(first, area, focus);
            break;
        case REPORT_ROW_PAIR:
        case REPORT_COLUMN_PAIR:
        case REPORT_BOX_PAIR:
            mark_twins(first, area, focus);
            break;
    }
}
