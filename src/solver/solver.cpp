// The search. For each digit it keeps the cells where the digit may stand as bit sets, a
// band of three rows to a word:
//
//   cell = row * 9 + column            band b = rows 3b..3b+2, word places[digit][b]
//   band = cell / 27                   bit = cell % 27 = (row % 3) * 9 + column
//
//   band word:  bits  0.. 8  row 3b     [c0 c1 c2 | c3 c4 c5 | c6 c7 c8]
//               bits  9..17  row 3b+1   [    box  |    box  |    box  ]
//               bits 18..26  row 3b+2   [ 3b + 0  | 3b + 1  | 3b + 2  ]
//
// A unit is a mask, not a number:
//
//   a row:     0x1ff << 9 * (row % 3)          in its band's word
//   a box:     0x1c0e07 << 3 * (column / 3)    in its band's word
//   a column:  0x40201 << column               in each of the three words
//
// A position of the search holds, for each digit, the cells that hold it or may take it
// (places), the empty cells (empty), and the places as the last look at the digit left
// them (checked), so that a digit whose places have not changed since is not looked at
// again. A placed digit keeps the bit of its cell, and none of the cell's peers; the other
// digits lose that bit.
//
// Before every branch, all that follows is done, again and again: for each digit, box-line
// (a digit that a box holds in one row or column only leaves the rest of that row or
// column, and a digit that a row or column holds in one box only leaves the rest of that
// box) and hidden singles; then naked singles; and when these change nothing, triads
// across the digits (see lock_triads). A unit that has no place left for a digit, or a
// cell with no digit, ends the branch at once. A count then branches on the pairings of a
// digit's lines with its boxes in a band or stack (see choose_pairings); a random fill on
// the narrowest choice of cells: a cell with two candidates, or else a digit with the
// fewest places in a unit or the cell with the fewest candidates. Each way is tried on a
// copy.
#include "solver/solver.h"

#include <cassert>

#include "model/bits.h"

namespace {

constexpr uint32_t ROW = 0x1ff;            // the first row of a band
constexpr uint32_t BOX = 0x1c0e07;         // the first box of a band
constexpr uint32_t COLUMN = 0x40201;       // the first column of a band
constexpr uint32_t ALL_CELLS = 0x7ffffff;  // a whole band

// Box-line on a band's three rows and three boxes works on the nine minirows, the three
// cells that a row and a box share: pattern bit line * 3 + box is set when the digit may
// stand in that minirow. The same table serves a stack of three boxes, with its columns
// as the lines and its bands as the boxes.
//
// What box-line leaves of a pattern, again and again until it leaves all; 0 when a line or
// a box is left without a minirow.
constexpr uint16_t lock_pattern(int pattern) {
    for (int before = -1; before != pattern;) {
        before = pattern;
        for (int line = 0; line < 3; line++) {
            const int boxes = pattern >> (3 * line) & 7;
            if (boxes == 0) return 0;
            if (has_one_bit(boxes)) pattern &= ~((0x49 * boxes) & ~(7 << (3 * line)));
        }
        for (int box = 0; box < 3; box++) {
            const int lines =
                (pattern >> box & 1) | (pattern >> (box + 2) & 2) | (pattern >> (box + 4) & 4);
            if (lines == 0) return 0;
            if (has_one_bit(lines)) {
                const int line = lines == 1 ? 0 : lines == 2 ? 1 : 2;
                pattern &= ~((7 << (3 * line)) & ~(1 << (3 * line + box)));
            }
        }
    }
    return static_cast<uint16_t>(pattern);
}

struct Tables {
    uint8_t minirows[512];          // a row's nine bits: its minirows (bit = box) that are set
    uint16_t locked[512];           // lock_pattern of each pattern
    uint32_t minirow_cells[512];    // a pattern's cells in a band word
    uint16_t transposed[512];       // a pattern with lines and boxes swapped
    uint16_t locked_in_stack[512];  // the same for a stack, its bands as lines
    uint32_t band_peers[27];        // the cells of a band that share a row or box with a cell
    uint32_t stack_lines[512];      // a band's columns: the triads' stack patterns, box 0
    uint8_t pairing_count[512];     // the pairings of lines with boxes a pattern holds whole
};

constexpr uint16_t PAIRINGS[6] = {0x111, 0x0a1, 0x10a, 0x062, 0x08c, 0x054};

constexpr Tables make_tables() {
    Tables tables = {};
    for (int pattern = 0; pattern < 512; pattern++) {
        for (int box = 0; box < 3; box++) {
            if (pattern >> (3 * box) & 7)
                tables.minirows[pattern] |= static_cast<uint8_t>(1 << box);
        }
        tables.locked[pattern] = lock_pattern(pattern);
        for (const uint16_t pairing : PAIRINGS)
            tables.pairing_count[pattern] += (pattern & pairing) == pairing;
        for (int line = 0; line < 3; line++) {
            for (int box = 0; box < 3; box++) {
                if (pattern >> (3 * line + box) & 1) {
                    tables.minirow_cells[pattern] |= 7u << (9 * line + 3 * box);
                    tables.transposed[pattern] |= static_cast<uint16_t>(1 << (3 * box + line));
                }
            }
        }
    }
    for (int pattern = 0; pattern < 512; pattern++) {
        tables.locked_in_stack[pattern] =
            tables.transposed[tables.locked[tables.transposed[pattern]]];
    }
    for (int columns = 0; columns < 512; columns++) {
        for (int column = 0; column < 9; column++) {
            if (columns >> column & 1)
                tables.stack_lines[columns] |= 1u << (column / 3 * 9 + column % 3 * 3);
        }
    }
    for (int index = 0; index < 27; index++) {
        const uint32_t row = ROW << (index / 9 * 9);
        const uint32_t box = BOX << (index % 9 / 3 * 3);
        tables.band_peers[index] = (row | box) & ~(1u << index);
    }
    return tables;
}

constexpr Tables tables = make_tables();

using BandWords = uint32_t[3];

struct Position {
    BandWords places[9];   // digit: the cells that hold it or may take it
    BandWords checked[9];  // digit: its places when last looked at
    BandWords empty;
};

// What a search is after, and what it has found so far.
struct Search {
    int limit;             // stop at this many solutions
    int found;             // solutions found
    long positions;        // positions looked at
    RandomSource* random;  // a random fill's order of the ways at a branch; null: a count
    Board* first;          // the first solution found goes here, when not null
};

// Puts `digit` in the empty `cell`, which must have it as a candidate.
void place(BandWords (&places)[9], BandWords& empty, int cell, int digit) {
    const int band = cell / 27;
    const int index = cell % 27;
    const uint32_t bit = 1u << index;
    const uint32_t column = COLUMN << (index % 9);
    // The column's cells in the cell's own band share its box.
    const uint32_t kept = places[digit][band] & ~tables.band_peers[index];
    for (BandWords& words : places) words[band] &= ~bit;
    for (uint32_t& word : places[digit]) word &= ~column;
    places[digit][band] = kept;
    empty[band] &= ~bit;
}

void place(Position& position, int cell, int digit) {
    place(position.places, position.empty, cell, digit);
}

// A digit's box-line pattern in a band, from its places there: bit line * 3 + box.
int band_pattern(uint32_t cells) {
    return tables.minirows[cells & ROW] | tables.minirows[cells >> 9 & ROW] << 3 |
           tables.minirows[cells >> 18] << 6;
}

// The columns in which a band word has cells.
uint32_t columns_of(uint32_t cells) {
    return (cells | cells >> 9 | cells >> 18) & ROW;
}

// A digit's pattern in a stack, from the columns of its places in each band: bit band * 3 +
// column of the stack. The bands are the boxes, and transposed, the lines.
int stack_pattern(const uint32_t (&columns)[3], int stack) {
    const int shift = 3 * stack;
    return static_cast<int>((columns[0] >> shift & 7) | (columns[1] >> shift & 7) << 3 |
                            (columns[2] >> shift & 7) << 6);
}

// Box-line in a band's rows and boxes; false when one of them has no place left.
bool lock_band(uint32_t& cells) {
    const int kept = tables.locked[band_pattern(cells)];
    cells &= tables.minirow_cells[kept];
    return kept != 0;
}

// Box-line in the three stacks of boxes, on the columns of the digit's places; false when a
// column or box has no place left.
bool lock_stacks(BandWords& cells) {
    const uint32_t columns[3] = {columns_of(cells[0]), columns_of(cells[1]), columns_of(cells[2])};
    uint32_t gone[3] = {};  // band: the columns that box-line takes from it
    for (int stack = 0; stack < 3; stack++) {
        const int shift = 3 * stack;
        const int by_band = stack_pattern(columns, stack);
        const int kept = tables.locked_in_stack[by_band];
        if (kept == 0) return false;
        for (int band = 0; band < 3; band++)
            gone[band] |= ((by_band & ~kept) >> (3 * band) & 7) << shift;
    }
    for (int band = 0; band < 3; band++) cells[band] &= ~(gone[band] * COLUMN);
    return true;
}

// `bits` when they are one bit, else 0.
uint32_t if_single(uint32_t bits) {
    return (bits & (bits - 1)) == 0 ? bits : 0;
}

// The cells where the digit is the one that a row or column can take, empty or not; false
// when a row or column has no place for it. After box-line a box's only place is also the
// only place in its row and in its column, and a box without one has been found. Few
// branches: whether a unit has one place or none is data that the processor cannot foresee.
bool find_hidden_singles(const BandWords& cells, BandWords& singles) {
    uint32_t once = 0;  // columns with a place in the bands so far
    uint32_t twice = 0;
    bool empty_unit = false;
    for (int band = 0; band < 3; band++) {
        const uint32_t word = cells[band];
        const uint32_t row0 = word & ROW;
        const uint32_t row1 = word >> 9 & ROW;
        const uint32_t row2 = word >> 18;
        empty_unit |= (row0 == 0) | (row1 == 0) | (row2 == 0);
        singles[band] = if_single(row0) | if_single(row1) << 9 | if_single(row2) << 18;
        const uint32_t any = row0 | row1 | row2;
        twice |= (once & any) | (row0 & row1) | (row2 & (row0 | row1));
        once |= any;
    }
    if (empty_unit || once != ROW) return false;
    const uint32_t single_columns = (once & ~twice) * COLUMN;
    for (int band = 0; band < 3; band++) singles[band] |= cells[band] & single_columns;
    return true;
}

// Puts `digit` in each of `cells` that still has it: an earlier one may have taken the
// place of a later one, and the next look finds the unit without one.
void place_all(Position& position, const BandWords& cells, int digit) {
    for (int band = 0; band < 3; band++) {
        for (uint32_t bits = cells[band]; bits != 0; bits &= bits - 1) {
            if (position.places[digit][band] & bits & -bits) {
                place(position, band * 27 + lowest_bit(bits), digit);
            }
        }
    }
}

// Box-line and hidden singles for one digit, until they change nothing.
bool settle_digit(Position& position, int digit) {
    BandWords& cells = position.places[digit];
    for (;;) {
        bool locked = true;  // all three bands, without a branch between them
        for (uint32_t& word : cells) locked &= lock_band(word);
        if (!locked || !lock_stacks(cells)) return false;
        BandWords singles;
        if (!find_hidden_singles(cells, singles)) return false;
        for (int band = 0; band < 3; band++) singles[band] &= position.empty[band];
        if ((singles[0] | singles[1] | singles[2]) == 0) break;
        place_all(position, singles, digit);
    }
    for (int band = 0; band < 3; band++) position.checked[digit][band] = cells[band];
    return true;
}

// Naked singles: the number placed, or -1 when an empty cell has no candidate.
int place_naked_singles(Position& position) {
    BandWords singles;
    for (int band = 0; band < 3; band++) {
        uint32_t once = 0;
        uint32_t twice = 0;
        for (const BandWords& places : position.places) {
            twice |= once & places[band];
            once |= places[band];
        }
        if (position.empty[band] & ~once) return -1;
        singles[band] = position.empty[band] & ~twice;
    }
    if ((singles[0] | singles[1] | singles[2]) == 0) return 0;
    int placed = 0;
    for (int band = 0; band < 3; band++) {
        for (uint32_t bits = singles[band]; bits != 0; bits &= bits - 1) {
            const int index = lowest_bit(bits);
            unsigned digits = 0;
            for (int digit = 0; digit < 9; digit++) {
                digits |= (position.places[digit][band] >> index & 1) << digit;
            }
            // An earlier single may have taken the digit; then the next round finds the
            // cell without one.
            if (digits == 0) continue;
            place(position, band * 27 + index, lowest_bit(digits));
            placed++;
        }
    }
    return placed;
}

// The digits whose places changed since they were last looked at, bit d for digit d.
unsigned changed_digits(const Position& position) {
    unsigned changed = 0;
    for (int digit = 0; digit < 9; digit++) {
        const BandWords& now = position.places[digit];
        const BandWords& then = position.checked[digit];
        const uint32_t differ = (now[0] ^ then[0]) | (now[1] ^ then[1]) | (now[2] ^ then[2]);
        changed |= static_cast<unsigned>(differ != 0) << digit;
    }
    return changed;
}

// Triads. A minirow (the three cells that a row and a box share) and a minicolumn hold
// three digits, one a cell, placed or not. So when three digits must stand in one, no other
// digit may; when only three may, each must; and four that must, or fewer than three that
// may, are a contradiction. The digits' own box-line does not see this: it is what tells
// that three digits confined to two cells of a box leave no digit for the third cell of
// their minirow, before a search branches elsewhere, and again in every branch.
//
// For each digit, a pattern of 54 bits holds its box-line patterns (bit line * 3 + box, as
// above) side by side, nine bits each: the three bands, then the three stacks, whose lines
// are columns and whose boxes are the bands' boxes. One pass over the digits then counts,
// for all 54 minirows and minicolumns at once, the digits that may and that must stand in
// each.
constexpr uint64_t TRIADS = (uint64_t{1} << 54) - 1;  // the six patterns' bits
constexpr uint64_t FIRST_BITS = 0x201008040201;       // bit 0 of each pattern
constexpr uint64_t FIRST_LINES = 7 * FIRST_BITS;      // line 0 of each pattern

// Bit line * 3 + box of each pattern, for the digit whose places are `cells`.
uint64_t triad_pattern(const BandWords& cells) {
    uint64_t pattern = 0;
    for (int band = 0; band < 3; band++) {
        const uint64_t minirows = band_pattern(cells[band]);
        const uint32_t columns = columns_of(cells[band]);
        pattern |= minirows << (9 * band) | uint64_t{tables.stack_lines[columns]} << (27 + band);
    }
    return pattern;
}

// The bits of `pattern` that are the one bit of their box.
uint64_t alone_in_box(uint64_t pattern) {
    const uint64_t line0 = pattern & FIRST_LINES;
    const uint64_t line1 = pattern >> 3 & FIRST_LINES;
    const uint64_t line2 = pattern >> 6 & FIRST_LINES;
    return (line0 & ~line1 & ~line2) | (line1 & ~line0 & ~line2) << 3 |
           (line2 & ~line0 & ~line1) << 6;
}

// The bits that share a line or a box with a bit of `bits`, and those bits.
uint64_t line_and_box(uint64_t bits) {
    const uint64_t line0 = bits & FIRST_LINES;
    const uint64_t line1 = bits >> 3 & FIRST_LINES;
    const uint64_t line2 = bits >> 6 & FIRST_LINES;
    const uint64_t boxes = (line0 | line1 | line2) * 0x49;
    const uint64_t lines = ((line0 | line0 >> 1 | line0 >> 2) & FIRST_BITS) |
                           ((line1 | line1 >> 1 | line1 >> 2) & FIRST_BITS) << 3 |
                           ((line2 | line2 >> 1 | line2 >> 2) & FIRST_BITS) << 6;
    return boxes | lines * 7;
}

// Counts, bit by bit, how many of the patterns added so far have it: one or more, two or
// more, three or more, four or more.
struct TriadCount {
    uint64_t once = 0;
    uint64_t twice = 0;
    uint64_t thrice = 0;
    uint64_t four = 0;
    void add(uint64_t bits) {
        four |= thrice & bits;
        thrice |= twice & bits;
        twice |= once & bits;
        once |= bits;
    }
};

// Takes the minirows and minicolumns of `gone` from the digit's places.
void take_triads(BandWords& cells, uint64_t gone) {
    for (int band = 0; band < 3; band++) {
        const uint32_t minirows = gone >> (9 * band) & 0x1ff;
        // A stack's bits of this band: line * 3 + band, the line a column of the stack.
        uint32_t columns = 0;
        for (int stack = 0; stack < 3; stack++) {
            const uint32_t lines = gone >> (27 + 9 * stack + band) & 0x49;
            columns |= ((lines & 1) | (lines >> 2 & 2) | (lines >> 4 & 4)) << (3 * stack);
        }
        cells[band] &= ~(tables.minirow_cells[minirows] | columns * COLUMN);
    }
}

// Triads on every band and stack: the number of digits whose places they changed, or -1 on
// a contradiction.
int lock_triads(Position& position) {
    uint64_t may[9];
    uint64_t must[9];
    TriadCount may_count;
    TriadCount must_count;
    for (int digit = 0; digit < 9; digit++) {
        may[digit] = triad_pattern(position.places[digit]);
        must[digit] = alone_in_box(may[digit]);
        may_count.add(may[digit]);
        must_count.add(must[digit]);
    }
    if (must_count.four != 0 || (~may_count.thrice & TRIADS) != 0) return -1;
    const uint64_t full = must_count.thrice;                   // three must: no other may
    const uint64_t only = may_count.thrice & ~may_count.four;  // three may: each must
    int changed = 0;
    for (int digit = 0; digit < 9; digit++) {
        const uint64_t now_must = only & may[digit] & ~must[digit];
        uint64_t gone = full & may[digit] & ~must[digit];
        if (now_must != 0) gone |= may[digit] & line_and_box(now_must) & ~now_must;
        if (gone == 0) continue;
        take_triads(position.places[digit], gone);
        changed++;
    }
    return changed;
}

bool solved(const Position& position) {
    return (position.empty[0] | position.empty[1] | position.empty[2]) == 0;
}

// Every forced placement and box-line elimination, and triad elimination too when
// `triads`, until none is left. False on a contradiction.
bool settle(Position& position, bool triads) {
    for (;;) {
        const unsigned changed = changed_digits(position);
        for (unsigned digits = changed; digits != 0; digits &= digits - 1) {
            if (!settle_digit(position, lowest_bit(digits))) return false;
        }
        const int naked = place_naked_singles(position);
        if (naked < 0) return false;
        if (naked > 0 || changed != 0) continue;
        // A solved grid's triads hold: the singles saw every unit full.
        const int locked = triads && !solved(position) ? lock_triads(position) : 0;
        if (locked <= 0) return locked == 0;
    }
}

// The ways a random fill goes on from a position: put each digit in one cell, or one digit
// in each cell.
struct Branch {
    int count;
    int cells[9];
    int digits[9];
};

void branch_on_cell(const Position& position, int cell, Branch& branch) {
    const uint32_t bit = 1u << (cell % 27);
    branch.count = 0;
    for (int digit = 0; digit < 9; digit++) {
        if (position.places[digit][cell / 27] & bit) {
            branch.cells[branch.count] = cell;
            branch.digits[branch.count++] = digit;
        }
    }
}

void branch_on_digit(const BandWords& cells, int digit, Branch& branch) {
    branch.count = 0;
    for (int band = 0; band < 3; band++) {
        for (uint32_t bits = cells[band]; bits; bits &= bits - 1) {
            branch.cells[branch.count] = band * 27 + lowest_bit(bits);
            branch.digits[branch.count++] = digit;
        }
    }
}

int count_cells(const BandWords& words) {
    return count_bits(words[0] | static_cast<uint64_t>(words[1]) << 32) + count_bits(words[2]);
}

// The first empty cell with two candidates, or -1 when there is none.
int cell_with_two(const Position& position) {
    for (int band = 0; band < 3; band++) {
        uint32_t once = 0;
        uint32_t twice = 0;
        uint32_t thrice = 0;
        for (const BandWords& places : position.places) {
            const uint32_t cells = places[band] & position.empty[band];
            thrice |= twice & cells;
            twice |= once & cells;
            once |= cells;
        }
        const uint32_t pairs = twice & ~thrice;
        if (pairs != 0) return band * 27 + lowest_bit(pairs);
    }
    return -1;
}

// The empty cell with the fewest candidates (the first of them), and how many they are.
int cell_with_fewest(const Position& position, int& fewest) {
    int best = -1;
    fewest = 10;
    for (int band = 0; band < 3; band++) {
        for (uint32_t bits = position.empty[band]; bits; bits &= bits - 1) {
            const uint32_t bit = bits & -bits;
            int count = 0;
            for (const BandWords& places : position.places) count += (places[band] & bit) != 0;
            if (count < fewest) {
                fewest = count;
                best = band * 27 + lowest_bit(bits);
            }
        }
    }
    return best;
}

// Takes `cells` of `digit` as the best when they are two or more and fewer than `fewest`,
// which their number becomes.
void keep_if_fewer(const BandWords& cells, int digit, int& fewest, BandWords& best,
                   int& best_digit) {
    const int count = count_cells(cells);
    if (count < 2 || count >= fewest) return;
    fewest = count;
    for (int band = 0; band < 3; band++) best[band] = cells[band];
    best_digit = digit;
}

// The digit with the fewest empty places in a unit, when they are fewer than `fewest`
// (which then becomes their number), into `branch`; it stops at two, as none are fewer.
void digit_with_fewest(const Position& position, int& fewest, Branch& branch) {
    BandWords best = {};
    int best_digit = -1;
    for (int digit = 0; digit < 9 && fewest > 2; digit++) {
        BandWords open;
        for (int band = 0; band < 3; band++) {
            open[band] = position.places[digit][band] & position.empty[band];
        }
        for (int band = 0; band < 3; band++) {
            for (int line = 0; line < 3; line++) {
                BandWords row = {};
                row[band] = open[band] & (ROW << (9 * line));
                keep_if_fewer(row, digit, fewest, best, best_digit);
                BandWords box = {};
                box[band] = open[band] & (BOX << (3 * line));
                keep_if_fewer(box, digit, fewest, best, best_digit);
            }
        }
        for (int column = 0; column < 9; column++) {
            const BandWords cells = {open[0] & (COLUMN << column), open[1] & (COLUMN << column),
                                     open[2] & (COLUMN << column)};
            keep_if_fewer(cells, digit, fewest, best, best_digit);
        }
    }
    if (best_digit >= 0) branch_on_digit(best, best_digit, branch);
}

// The branch of a random fill: a cell with two candidates, or else a digit with the fewest
// places in a unit or the cell with the fewest candidates, whichever has fewer (the cell
// when as few).
void choose_branch(const Position& position, Branch& branch) {
    const int pair = cell_with_two(position);
    if (pair >= 0) return branch_on_cell(position, pair, branch);
    int fewest = 0;
    const int cell = cell_with_fewest(position, fewest);
    branch_on_cell(position, cell, branch);
    digit_with_fewest(position, fewest, branch);
}

void write_solution(const Position& position, Board& board) {
    for (int digit = 0; digit < 9; digit++) {
        for (int band = 0; band < 3; band++) {
            for (uint32_t bits = position.places[digit][band]; bits; bits &= bits - 1) {
                board.cells[band * 27 + lowest_bit(bits)] = static_cast<int8_t>(digit);
            }
        }
    }
}

// Counting branches on where a digit goes in a chute, a band or a stack of three boxes: it
// stands once in each of the chute's three lines and once in each of its boxes, in one of
// the six pairings of lines with boxes. A pairing settles the digit's three minirows (or
// minicolumns) at once, where a cell settles one cell. On an unsolvable corner of a puzzle
// with few givens this is the difference: branching on cells, even the narrowest cell or
// unit, multiplied its work by every free choice elsewhere in the grid and took millions
// of positions where pairings take a few hundred. As tdoku does, the chute is the one with
// the fewest pairings left over all its digits, and the digit the one with the fewest, two
// or more, that it has there.
constexpr int CHUTES = 6;  // the bands, then the stacks

// The digit's box-line pattern in a chute: for a band bit line * 3 + box, for a stack bit
// band * 3 + column of the stack (transposed, which leaves its pairings the same).
int chute_pattern(const BandWords& cells, int chute) {
    if (chute < 3) return band_pattern(cells[chute]);
    const uint32_t columns[3] = {columns_of(cells[0]), columns_of(cells[1]), columns_of(cells[2])};
    return stack_pattern(columns, chute - 3);
}

// The places that a pairing of the chute leaves a digit: the whole grid but the chute's
// minirows or minicolumns outside the pairing.
void keep_pairing(int chute, int pairing, BandWords& keep) {
    for (int band = 0; band < 3; band++) keep[band] = ALL_CELLS;
    if (chute < 3) {
        keep[chute] = tables.minirow_cells[pairing];
        return;
    }
    const int shift = 3 * (chute - 3);
    for (int band = 0; band < 3; band++) {
        const uint32_t columns = (pairing >> (3 * band) & 7u) << shift;
        keep[band] = ((ROW & ~(7u << shift)) | columns) * COLUMN;
    }
}

// The ways to go on from a position when counting: each keeps the digit to one pairing.
struct PairingBranch {
    int digit;
    int count;
    BandWords keep[6];  // way: the places it leaves the digit
};

// The branch of a count, from a settled position that is not solved: there every digit has
// a pairing in each chute, and some digit two or more (one in each would leave it one place
// in each box, placed by hidden singles).
void choose_pairings(const Position& position, PairingBranch& branch) {
    int counts[CHUTES][9];  // chute, digit: its pairings
    int totals[CHUTES] = {};
    for (int digit = 0; digit < 9; digit++) {
        const BandWords& cells = position.places[digit];
        const uint32_t columns[3] = {columns_of(cells[0]), columns_of(cells[1]),
                                     columns_of(cells[2])};
        for (int at = 0; at < CHUTES; at++) {
            const int pattern = at < 3 ? band_pattern(cells[at]) : stack_pattern(columns, at - 3);
            counts[at][digit] = tables.pairing_count[pattern];
            assert(counts[at][digit] > 0 && "choose_pairings: the position is not settled");
            totals[at] += counts[at][digit];
        }
    }
    int chute = -1;
    int fewest = 0;  // over all digits, in the chute chosen
    for (int at = 0; at < CHUTES; at++) {
        const int total = totals[at];
        if (total > 9 && (chute < 0 || total < fewest)) {
            chute = at;
            fewest = total;
        }
    }
    assert(chute >= 0 && "choose_pairings: the position is solved");
    int digit = -1;
    for (int at = 0; at < 9; at++) {
        if (counts[chute][at] >= 2 && (digit < 0 || counts[chute][at] < counts[chute][digit]))
            digit = at;
    }
    branch.digit = digit;
    branch.count = 0;
    const int pattern = chute_pattern(position.places[digit], chute);
    for (const uint16_t pairing : PAIRINGS) {
        if ((pattern & pairing) == pairing)
            keep_pairing(chute, pairing, branch.keep[branch.count++]);
    }
}

void search(Position& position, Search& run);

void try_pairings(const Position& position, Search& run) {
    PairingBranch branch;
    choose_pairings(position, branch);
    for (int way = 0; way < branch.count && run.found < run.limit; way++) {
        Position next = position;
        for (int band = 0; band < 3; band++)
            next.places[branch.digit][band] &= branch.keep[way][band];
        search(next, run);
    }
}

void try_placements(const Position& position, Search& run) {
    Branch branch;
    choose_branch(position, branch);
    int order[9];
    for (int i = 0; i < branch.count; i++) order[i] = i;
    shuffle(*run.random, order, branch.count);
    for (int i = 0; i < branch.count && run.found < run.limit; i++) {
        Position next = position;
        place(next, branch.cells[order[i]], branch.digits[order[i]]);
        search(next, run);
    }
}

void search(Position& position, Search& run) {
    run.positions++;
    // A random fill looks for one of very many solutions: it needs neither triads nor
    // pairings, and leaving them out keeps each seed's grids as they were.
    const bool counting = run.random == nullptr;
    if (!settle(position, counting)) return;
    if (solved(position)) {
        if (run.found++ == 0 && run.first != nullptr) write_solution(position, *run.first);
        return;
    }
    if (counting) {
        try_pairings(position, run);
    } else {
        try_placements(position, run);
    }
}

// The cells that share a row, column or box with one of `cells`, and `cells` themselves.
void seen_from(const BandWords& cells, BandWords& seen) {
    const uint32_t folded = cells[0] | cells[1] | cells[2];
    const uint32_t columns = (folded | folded >> 9 | folded >> 18) & ROW;
    for (int band = 0; band < 3; band++) {
        seen[band] = columns * COLUMN;
        for (int line = 0; line < 3; line++) {
            if (cells[band] & (ROW << (9 * line))) seen[band] |= ROW << (9 * line);
            if (cells[band] & (BOX << (3 * line))) seen[band] |= BOX << (3 * line);
        }
    }
}

// A digit's places: its givens, and the empty cells that none of them shares a unit with.
void places_of(const BandWords& givens, const BandWords& empty, BandWords& places) {
    BandWords seen;
    seen_from(givens, seen);
    for (int band = 0; band < 3; band++) places[band] = (empty[band] & ~seen[band]) | givens[band];
}

// Whether no two of `cells` share a row, column or box.
bool apart(const BandWords& cells) {
    uint32_t once = 0;  // columns with a cell in the bands so far
    uint32_t twice = 0;
    for (int band = 0; band < 3; band++) {
        const uint32_t word = cells[band];
        for (int line = 0; line < 3; line++) {
            const uint32_t row = word & (ROW << (9 * line));
            const uint32_t box = word & (BOX << (3 * line));
            if ((row & (row - 1)) != 0 || (box & (box - 1)) != 0) return false;
        }
        const uint32_t any = (word | word >> 9 | word >> 18) & ROW;
        twice |= once & any;
        once |= any;
    }
    return twice == 0;
}

// The cells of each digit on the board.
void cells_of_digits(const Board& board, BandWords (&cells)[9]) {
    for (BandWords& words : cells) {
        for (uint32_t& word : words) word = 0;
    }
    for (int cell = 0; cell < 81; cell++) {
        if (board.cells[cell] >= 0) cells[board.cells[cell]][cell / 27] |= 1u << (cell % 27);
    }
}

// The position of the givens, a digit at a time; false when two of them share a unit.
bool start_position(Position& position, const BandWords (&givens)[9]) {
    for (int band = 0; band < 3; band++) {
        uint32_t filled = 0;
        for (const BandWords& cells : givens) filled |= cells[band];
        position.empty[band] = ALL_CELLS & ~filled;
    }
    for (int digit = 0; digit < 9; digit++) {
        if (!apart(givens[digit])) return false;
        places_of(givens[digit], position.empty, position.places[digit]);
        for (uint32_t& word : position.checked[digit]) word = ~0u;  // not looked at yet
    }
    return true;
}

bool start_position(Position& position, const Board& board) {
    BandWords givens[9];
    cells_of_digits(board, givens);
    return start_position(position, givens);
}

void start_from_kept(Position& position, const KeptGivens& kept) {
    for (int digit = 0; digit < 9; digit++) {
        for (int band = 0; band < 3; band++) {
            position.places[digit][band] = kept.places[digit][band];
            position.checked[digit][band] = ~0u;
        }
    }
    for (int band = 0; band < 3; band++) position.empty[band] = kept.empty[band];
}

void bar(Position& position, int cell, int digit) {
    position.places[digit][cell / 27] &= ~(1u << (cell % 27));
}

Search count_up_to(int limit) {
    return {limit, 0, 0, nullptr, nullptr};
}

bool has_any_solution(const Position& position) {
    Search run = count_up_to(1);
    Position start = position;
    search(start, run);
    return run.found > 0;
}

}  // namespace

int count_solutions(const Board& givens, int limit, long* positions) {
    Position position;
    Search run = count_up_to(limit);
    if (start_position(position, givens)) search(position, run);
    if (positions != nullptr) *positions = run.positions;
    return run.found;
}

bool has_solution_barring(const Board& givens, int cell, int digit) {
    Position position;
    if (!start_position(position, givens)) return false;
    if (givens.cells[cell] < 0) bar(position, cell, digit);
    return has_any_solution(position);
}

bool fill_random_solution(Board& board, RandomSource& random) {
    Position position;
    if (!start_position(position, board)) return false;
    Search run = {1, 0, 0, &random, &board};
    search(position, run);
    return run.found > 0;
}

void keep_givens(const Board& grid, KeptGivens& kept) {
    cells_of_digits(grid, kept.givens);
    Position position;
    [[maybe_unused]] const bool givens_apart = start_position(position, kept.givens);
    assert(givens_apart && "keep_givens: a digit repeats in a unit");
    for (int digit = 0; digit < 9; digit++) {
        for (int band = 0; band < 3; band++)
            kept.places[digit][band] = position.places[digit][band];
    }
    for (int band = 0; band < 3; band++) kept.empty[band] = position.empty[band];
}

void take_given_away(KeptGivens& kept, int cell) {
    const int band = cell / 27;
    const uint32_t bit = 1u << (cell % 27);
    assert((kept.empty[band] & bit) == 0 && "take_given_away: the cell holds no given");
    int digit = 0;
    while ((kept.givens[digit][band] & bit) == 0) digit++;
    kept.givens[digit][band] &= ~bit;
    kept.empty[band] |= bit;
    // The digit may go wherever no given of it sees; the cell may take every digit that no
    // given sharing a unit with it holds.
    places_of(kept.givens[digit], kept.empty, kept.places[digit]);
    const uint32_t column = COLUMN << (cell % 9);
    for (int other = 0; other < 9; other++) {
        const uint32_t* const givens = kept.givens[other];
        const bool sees = (givens[band] & tables.band_peers[cell % 27]) != 0 ||
                          ((givens[0] | givens[1] | givens[2]) & column) != 0;
        if (!sees) kept.places[other][band] |= bit;
    }
}

void put_given_back(KeptGivens& kept, int cell, int digit) {
    assert((kept.empty[cell / 27] & 1u << (cell % 27)) != 0 &&
           "put_given_back: the cell holds a given");
    assert((kept.places[digit][cell / 27] & 1u << (cell % 27)) != 0 &&
           "put_given_back: a given sharing a unit with the cell holds the digit");
    kept.givens[digit][cell / 27] |= 1u << (cell % 27);
    place(kept.places, kept.empty, cell, digit);
}

bool has_solution_barring(const KeptGivens& kept, int cell, int digit) {
    // Most of a dig's first questions end here: the givens alone leave the cell no other
    // digit, or the digit no other place in one of the cell's units.
    const int band = cell / 27;
    const int index = cell % 27;
    unsigned candidates = 0;
    for (int other = 0; other < 9; other++) {
        candidates |= (kept.places[other][band] >> index & 1) << other;
    }
    if ((candidates & ~(1u << digit)) == 0) return false;
    BandWords elsewhere;  // the digit's other places
    for (int b = 0; b < 3; b++) elsewhere[b] = kept.places[digit][b];
    elsewhere[band] &= ~(1u << index);
    const uint32_t column = COLUMN << (index % 9);
    const bool in_row = (elsewhere[band] & ROW << (index / 9 * 9)) != 0;
    const bool in_box = (elsewhere[band] & BOX << (index % 9 / 3 * 3)) != 0;
    const bool in_column = ((elsewhere[0] | elsewhere[1] | elsewhere[2]) & column) != 0;
    if (!in_row || !in_box || !in_column) return false;
    Position position;
    start_from_kept(position, kept);
    bar(position, cell, digit);
    return has_any_solution(position);
}
