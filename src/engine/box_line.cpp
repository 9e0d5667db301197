#include "engine/box_line.h"

#include <cassert>

#include "engine/elimination_report.h"
#include "engine/packed_flags.h"

// Records that the flag of `digit` in cell (row, column) goes, when it is there: in the cell's
// lost digits, and in the confinement being built in the record's next free slot, which
// note_confinement fills in once the confinement has struck.
static void note_strike(Engine& engine, int row, int column, int digit) {
    if (flag_at(engine, row, column, digit) == 0) return;
    StrikeRecord& record = engine.current_strikes;
    const int cell = row * 9 + column;
    record.lost[cell] = static_cast<uint16_t>(record.lost[cell] | 1u << digit);
    record.flags_struck++;
    assert(record.confinement_count < 6);
    Confinement& building = record.confinements[record.confinement_count];
    assert(building.struck_count < 6);
    building.struck_cells[building.struck_count++] = static_cast<int8_t>(cell);
}

int strike_row_segment(Engine& engine, int count, int row, int first_column, int digit) {
    if (count <= 0) return 0;
    for (int c = first_column; c < first_column + 3; c++) {
        note_strike(engine, row, c, digit);
        flag_at(engine, row, c, digit) = 0;
    }
    return 1;
}

int strike_column_segment(Engine& engine, int count, int first_row, int column, int digit) {
    if (count <= 0) return 0;
    for (int r = first_row; r < first_row + 3; r++) {
        note_strike(engine, r, column, digit);
        flag_at(engine, r, column, digit) = 0;
    }
    return 1;
}

// The three lines of a band (or stack) against its three boxes:
//
//            box 0   box 1   box 2
//   line 0  [ n00 ] [ n01 ] [ n02 ]     n = flags of the digit in that segment (0..3),
//   line 1  [ n10 ] [ n11 ] [ n12 ]         counted once when the call starts and
//   line 2  [ n20 ] [ n21 ] [ n22 ]         never brought up to date during it
//
// A line whose flags all lie in box j claims box j: the digit goes from the other two
// lines there. A box whose flags all lie on line i claims line i: the digit goes from
// that line in the other two boxes.
typedef int SegmentCounts[3][3];

namespace {

// Which stack or band a call works in: its lines are columns in a stack, rows in a band.
struct LinesAndBoxes {
    bool stack;
    int first_line;
};

}  // namespace

// Which of the three counts (0, 1 or 2) is the only non-zero one; -1 unless exactly one is.
static int only_non_zero(int a, int b, int c) {
    if ((a != 0) + (b != 0) + (c != 0) != 1) return -1;
    return a != 0 ? 0 : b != 0 ? 1 : 2;
}

static int strike_segment(Engine& engine, const LinesAndBoxes& where, const SegmentCounts& count,
                          int line, int box, int digit) {
    const int n = count[line][box];
    if (where.stack)
        return strike_column_segment(engine, n, 3 * box, where.first_line + line, digit);
    return strike_row_segment(engine, n, where.first_line + line, 3 * box, digit);
}

// Line i and box j of the table, as the record names them: the row or column, the box in
// reading order, and the cells of their segment that hold the digit.
static void note_confinement(Engine& engine, const LinesAndBoxes& where, int i, int j, int digit) {
    StrikeRecord& record = engine.current_strikes;
    const int line = where.first_line + i;
    const int band_or_stack = where.first_line / 3;
    const int box = where.stack ? 3 * j + band_or_stack : 3 * band_or_stack + j;
    unsigned held = 0;
    for (int k = 0; k < 3; k++) {
        const int flag = where.stack ? flag_at(engine, 3 * j + k, line, digit)
                                     : flag_at(engine, line, 3 * j + k, digit);
        held |= static_cast<unsigned>(flag) << k;
    }
    assert(record.confinement_count < 6);
    Confinement& confinement = record.confinements[record.confinement_count++];
    confinement.line = static_cast<int8_t>(line);
    confinement.box = static_cast<int8_t>(box);
    confinement.held = static_cast<uint8_t>(held);
}

static int eliminate_in_lines(Engine& engine, const SegmentCounts& count, int digit,
                              const LinesAndBoxes& where) {
    // A confinement is recorded when it took a flag away; one whose segments an earlier
    // confinement of the call had already cleared struck nothing more.
    const int& flags_struck = engine.current_strikes.flags_struck;
    int struck = 0;
    for (int i = 0; i < 3; i++) {
        const int j = only_non_zero(count[i][0], count[i][1], count[i][2]);
        if (j < 0) continue;
        const int flags_before = flags_struck;
        struck += strike_segment(engine, where, count, (i + 1) % 3, j, digit);
        struck += strike_segment(engine, where, count, (i + 2) % 3, j, digit);
        if (flags_struck > flags_before) note_confinement(engine, where, i, j, digit);
    }
    for (int j = 0; j < 3; j++) {
        const int i = only_non_zero(count[0][j], count[1][j], count[2][j]);
        if (i < 0) continue;
        const int flags_before = flags_struck;
        struck += strike_segment(engine, where, count, i, (j + 1) % 3, digit);
        struck += strike_segment(engine, where, count, i, (j + 2) % 3, digit);
        if (flags_struck > flags_before) note_confinement(engine, where, i, j, digit);
    }
    return struck;
}

int eliminate_in_band(Engine& engine, int digit, int first_row) {
    engine.current_strikes = {};
    SegmentCounts count = {};
    for (int i = 0; i < 3; i++) {
        for (int c = 0; c < 9; c++) count[i][c / 3] += flag_at(engine, first_row + i, c, digit);
    }
    return eliminate_in_lines(engine, count, digit, {false, first_row});
}

int eliminate_in_stack(Engine& engine, int digit, int first_column) {
    engine.current_strikes = {};
    SegmentCounts count = {};
    for (int i = 0; i < 3; i++) {
        for (int r = 0; r < 9; r++) count[i][r / 3] += flag_at(engine, r, first_column + i, digit);
    }
    return eliminate_in_lines(engine, count, digit, {true, first_column});
}

// Which digits a call for this stack or band would strike, from the digits that each of
// its nine segments holds (in_segment[line][box], as in the table above). A line test
// strikes the other lines in its box, where the box still has the digit; a box test strikes
// the other boxes on its line, where the line still has it. So a segment that holds a digit
// leads to a strike exactly when it is the digit's only segment in its line but not in its
// box, or the only one in its box but not in its line. Alone in both, it has nothing
// around it to strike; alone in neither, it matches no test.
static unsigned digits_that_strike(const unsigned (&in_segment)[3][3]) {
    unsigned alone_in_line[3];
    unsigned alone_in_box[3];
    for (int k = 0; k < 3; k++) {
        alone_in_line[k] = in_exactly_one(in_segment[k][0], in_segment[k][1], in_segment[k][2]);
        alone_in_box[k] = in_exactly_one(in_segment[0][k], in_segment[1][k], in_segment[2][k]);
    }
    unsigned strike = 0;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            strike |= in_segment[i][j] & (alone_in_line[i] ^ alone_in_box[j]);
    }
    return strike;
}

static unsigned digits_that_strike_in_band(const CellDigits& cells, int first_row) {
    unsigned in_segment[3][3];
    for (int i = 0; i < 3; i++) {
        const uint16_t* row = cells.at[first_row + i];
        for (int j = 0; j < 3; j++) in_segment[i][j] = row[3 * j] | row[3 * j + 1] | row[3 * j + 2];
    }
    return digits_that_strike(in_segment);
}

static unsigned digits_that_strike_in_stack(const CellDigits& cells, int first_column) {
    unsigned in_segment[3][3];
    for (int i = 0; i < 3; i++) {
        const int column = first_column + i;
        for (int j = 0; j < 3; j++) {
            in_segment[i][j] =
                cells.at[3 * j][column] | cells.at[3 * j + 1][column] | cells.at[3 * j + 2][column];
        }
    }
    return digits_that_strike(in_segment);
}

int eliminate_box_line(Engine& engine) {
    // Only the calls that will strike are made. Until one of them has struck, the grid is
    // as it was read here, so these sets hold for the whole search.
    const CellDigits cells = read_cell_digits(engine.candidates.flags);
    unsigned strike_in_stack[3];
    unsigned strike_in_band[3];
    for (int k = 0; k < 3; k++) {
        strike_in_stack[k] = digits_that_strike_in_stack(cells, 3 * k);
        strike_in_band[k] = digits_that_strike_in_band(cells, 3 * k);
    }

    EliminationReport& report = engine.current_report;
    for (int digit = 0; digit < 9; digit++) {
        report.digit_a = static_cast<int8_t>(digit);
        report.kind = REPORT_COLUMNS;
        for (int first_column = 0; first_column < 9; first_column += 3) {
            report.index_a = static_cast<int8_t>(first_column);
            const bool strikes = strike_in_stack[first_column / 3] >> digit & 1;
            if (strikes && eliminate_in_stack(engine, digit, first_column) > 0) return 1;
        }
        report.kind = REPORT_ROWS;
        for (int first_row = 0; first_row < 9; first_row += 3) {
            report.index_b = static_cast<int8_t>(first_row);
            const bool strikes = strike_in_band[first_row / 3] >> digit & 1;
            if (strikes && eliminate_in_band(engine, digit, first_row) > 0) return 1;
        }
    }
    return 0;
}
