/*
 * Finds hidden pairs: two digits that, in one column, row or box, stand in the same two cells and
 * nowhere else, so every other candidate goes from those cells. Each unit is seen as a UnitCells,
 * nine pointers to cells' digit flags with their board numbers. eliminate_hidden_pairs clears the
 * strike record, tries columns, then rows, then boxes, and stops at the first unit whose pairs
 * struck something.
 */
#include "engine/hidden_pairs.h"

#include <cassert>

#include "engine/elimination_report.h"
#include "engine/packed_flags.h"

// Whether two of the digits lie in the same cells of the unit.
static bool digits_share_cells(const UnitCells& unit, unsigned digits) {
    // Two digits that each hold two cells form a pair exactly when their position masks match,
    // e.g. both 0b100100 for positions 2 and 5.
    unsigned cells_of_earlier[9];
    int earlier = 0;
    for (; digits != 0; digits &= digits - 1) {
        const int d = lowest_digit(digits);
        unsigned cells = 0;  // bit p for unit position p
        for (int p = 0; p < 9; p++) cells |= unit.cell[p][d] << p;
        for (int k = 0; k < earlier; k++) {
            if (cells_of_earlier[k] == cells) return true;
        }
        cells_of_earlier[earlier++] = cells;
    }
    return false;
}

// Clears one flag of a twin cell, when set: the digit's bit when it struck, else 0.
static unsigned strike_flag(uint8_t& flag, int digit) {
    // Only a flag of 1 counts, so clearing a flag a second time adds no bit.
    if (flag != 1) return 0;
    flag = 0;
    return 1u << digit;
}

// Adds a pair that struck to the record, with what went from each of its two cells.
static void note_pair(StrikeRecord& record, const TwinPair& pair) {
    // A unit holds at most four striking pairs, and the record keeps only the pairs of the unit
    // that struck.
    assert(record.pair_count < 4);
    record.pairs[record.pair_count++] = pair;
    for (int k = 0; k < 2; k++) {
        record.lost[pair.cells[k]] |= pair.lost[k];
        record.flags_struck += count_bits(pair.lost[k]);
    }
}

int eliminate_unit_pairs(const UnitCells& unit, EliminationReport& report, StrikeRecord& record) {
    // Counts are taken once; strikes made during the scan do not change them.
    DigitCounts count;
    for (int p = 0; p < 9; p++) add_cell(count, unit.cell[p]);
    const unsigned in_two_cells = digits_counted(count, 2);
    // A pair that the scan below finds was one before it began, as strikes only remove
    // candidates. Without one the scan would write and strike nothing.
    if (!digits_share_cells(unit, in_two_cells)) return 0;

    int struck = 0;
    for (int a = 0; a < 8; a++) {
        if (!(in_two_cells >> a & 1)) continue;
        for (int b = a + 1; b < 9; b++) {
            if (!(in_two_cells >> b & 1)) continue;
            for (int p = 0; p < 8; p++) {
                uint8_t* first = unit.cell[p];
                // Each digit held two cells when counted, so p and q can only be those two cells.
                if (first[a] != 1 || first[b] != 1) continue;
                for (int q = p + 1; q < 9; q++) {
                    uint8_t* second = unit.cell[q];
                    if (second[a] != 1 || second[b] != 1) continue;
                    report.digit_a = static_cast<int8_t>(a);
                    report.digit_b = static_cast<int8_t>(b);
                    TwinPair pair = {{unit.number[p], unit.number[q]},
                                     {static_cast<int8_t>(a), static_cast<int8_t>(b)},
                                     {0, 0}};
                    // Example: digits 2 and 6 (0-based) at positions 1 and 4, with 0 and 8 also at
                    // 1 and 3 at 4: lost becomes {0x101, 0x8} and struck grows by 3.
                    unsigned lost[2] = {0, 0};
                    for (int k = 0; k < 9; k++) {
                        if (k == a || k == b) continue;
                        lost[0] |= strike_flag(first[k], k);
                        lost[1] |= strike_flag(second[k], k);
                    }
                    // The two cells already held only the pair's digits, so the pair is left out
                    // of the record.
                    if ((lost[0] | lost[1]) == 0) continue;
                    pair.lost[0] = static_cast<uint16_t>(lost[0]);
                    pair.lost[1] = static_cast<uint16_t>(lost[1]);
                    note_pair(record, pair);
                    struck += count_bits(lost[0]) + count_bits(lost[1]);
                }
            }
        }
    }
    return struck;
}

UnitCells column_cells(PuzzleState& state, int column) {
    UnitCells unit;
    for (int r = 0; r < 9; r++) {
        // cell[r] points at the cell's flag for digit 0; cell[r][d] is its flag for digit d.
        unit.cell[r] = &flag_at(state, r, column, 0);
        unit.number[r] = static_cast<int8_t>(r * 9 + column);
    }
    return unit;
}

UnitCells row_cells(PuzzleState& state, int row) {
    UnitCells unit;
    for (int c = 0; c < 9; c++) {
        unit.cell[c] = &flag_at(state, row, c, 0);
        unit.number[c] = static_cast<int8_t>(row * 9 + c);
    }
    return unit;
}

UnitCells box_cells(PuzzleState& state, int top, int left) {
    UnitCells unit;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // Positions run in reading order within the box, 3*i+j.
            unit.cell[3 * i + j] = &flag_at(state, top + i, left + j, 0);
            unit.number[3 * i + j] = static_cast<int8_t>((top + i) * 9 + left + j);
        }
    }
    return unit;
}

int eliminate_hidden_pairs(Engine& engine) {
    EliminationReport& report = engine.current_report;
    StrikeRecord& record = engine.current_strikes;
    // Cleared once: a unit that strikes nothing adds nothing, so after a hit the record holds only
    // that unit's pairs.
    record = {};
    for (int n = 0; n < 9; n++) {
        // Columns come before rows and boxes, so a striking column is reported first.
        if (eliminate_unit_pairs(column_cells(engine, n), report, record) > 0) {
            report.kind = REPORT_COLUMN_PAIR;
            report.index_b = static_cast<int8_t>(n);
            return 1;
        }
    }
    for (int n = 0; n < 9; n++) {
        if (eliminate_unit_pairs(row_cells(engine, n), report, record) > 0) {
            report.kind = REPORT_ROW_PAIR;
            report.index_a = static_cast<int8_t>(n);
            return 1;
        }
    }
    for (int top = 0; top < 9; top += 3) {
        for (int left = 0; left < 9; left += 3) {
            if (eliminate_unit_pairs(box_cells(engine, top, left), report, record) > 0) {
                report.kind = REPORT_BOX_PAIR;
                report.index_a = static_cast<int8_t>(top);
                report.index_b = static_cast<int8_t>(left);
                return 1;
            }
        }
    }
    // No unit struck; the report's digits may still name a pair that struck nothing.
    return 0;
}
