// The search. Each unit keeps the digits it holds as a set of nine bits, so that the
// candidates of a cell are the digits that none of its three units holds. Before every
// guess all forced placements are made, naked singles and then hidden singles, again and
// again; a cell or a unit's digit left without a place ends the branch. The guess goes to
// the empty cell with the fewest candidates, and each candidate is tried on a copy.
#include "solver/solver.h"

#include <cstdint>

// A set of digits: bit d for digit d.
using Digits = uint16_t;
static const Digits ALL_DIGITS = 0x1ff;

static constexpr int8_t count_of(int digits) {
    return digits == 0 ? 0 : static_cast<int8_t>((digits & 1) + count_of(digits >> 1));
}

struct DigitCounts {
    int8_t of[512];
};

static constexpr DigitCounts make_digit_counts() {
    DigitCounts counts = {};
    for (int digits = 0; digits < 512; digits++) counts.of[digits] = count_of(digits);
    return counts;
}

static constexpr DigitCounts digit_counts = make_digit_counts();

static int lowest_digit(Digits digits) {
    return __builtin_ctz(digits);
}

// Each cell's three units: its row (0..8), its column (9..17) and its box (18..26, in
// reading order); and the cells of each unit.
struct UnitTables {
    uint8_t cell_units[81][3];
    uint8_t unit_cells[27][9];
};

static constexpr UnitTables make_unit_tables() {
    UnitTables tables = {};
    for (int cell = 0; cell < 81; cell++) {
        const int row = cell / 9;
        const int column = cell % 9;
        const int box = row / 3 * 3 + column / 3;
        tables.cell_units[cell][0] = static_cast<uint8_t>(row);
        tables.cell_units[cell][1] = static_cast<uint8_t>(9 + column);
        tables.cell_units[cell][2] = static_cast<uint8_t>(18 + box);
        tables.unit_cells[row][column] = static_cast<uint8_t>(cell);
        tables.unit_cells[9 + column][row] = static_cast<uint8_t>(cell);
        tables.unit_cells[18 + box][row % 3 * 3 + column % 3] = static_cast<uint8_t>(cell);
    }
    return tables;
}

static constexpr UnitTables units = make_unit_tables();

// One position of the search: the digits placed and the bit set of each unit's digits,
// from which a cell's candidates follow. A guess works on a copy, so taking a guess back
// is dropping the copy.
struct Position {
    int8_t cells[81];   // -1 empty, 0..8 a digit
    Digits placed[27];  // the digits each unit holds
    uint8_t empty[81];  // the empty cells, in no particular order
    int empty_count;
    int struck_cell;  // a cell that may not take `struck_digit`, or -1
    int struck_digit;
};

// What a search is after, and what it has found so far.
struct Search {
    int limit;             // stop at this many solutions
    int found;             // solutions found
    RandomSource* random;  // the order of the digits tried at a guess; null: increasing
    Board* first;          // the first solution found goes here, when not null
};

static Digits candidates_of(const Position& position, int cell) {
    const uint8_t* const unit = units.cell_units[cell];
    const Digits digits = ALL_DIGITS & ~(position.placed[unit[0]] | position.placed[unit[1]] |
                                         position.placed[unit[2]]);
    if (cell != position.struck_cell) return digits;
    return digits & ~(1u << position.struck_digit);
}

static void place(Position& position, int cell, int digit) {
    const Digits bit = static_cast<Digits>(1u << digit);
    position.cells[cell] = static_cast<int8_t>(digit);
    for (const uint8_t unit : units.cell_units[cell]) position.placed[unit] |= bit;
}

// The position of the givens; false when two of them share a unit.
static bool start_position(Position& position, const Board& givens) {
    for (Digits& digits : position.placed) digits = 0;
    position.empty_count = 0;
    position.struck_cell = -1;
    position.struck_digit = 0;
    for (int cell = 0; cell < 81; cell++) {
        const int digit = givens.cells[cell];
        position.cells[cell] = -1;
        if (digit < 0) {
            position.empty[position.empty_count++] = static_cast<uint8_t>(cell);
        } else if ((candidates_of(position, cell) >> digit & 1) == 0) {
            return false;
        } else {
            place(position, cell, digit);
        }
    }
    return true;
}

// Naked singles: an empty cell with one candidate gets it; a pass over the empty cells
// also fills those that earlier placements of the same pass left with one. False when an
// empty cell has no candidate left.
static bool place_naked_singles(Position& position, bool& placed_any) {
    int i = 0;
    while (i < position.empty_count) {
        const int cell = position.empty[i];
        const Digits digits = candidates_of(position, cell);
        if (digits == 0) return false;
        if (digit_counts.of[digits] > 1) {
            i++;
            continue;
        }
        place(position, cell, lowest_digit(digits));
        position.empty[i] = position.empty[--position.empty_count];
        placed_any = true;
    }
    return true;
}

// Hidden singles: in every unit, a digit that only one empty cell can take goes there.
// False when a unit has a digit that no cell can take.
static bool place_hidden_singles(Position& position, bool& placed_any) {
    Digits once[27] = {};   // the digits that at least one empty cell of the unit can take
    Digits twice[27] = {};  // ... and at least two
    for (int i = 0; i < position.empty_count; i++) {
        const int cell = position.empty[i];
        const Digits digits = candidates_of(position, cell);
        for (const uint8_t unit : units.cell_units[cell]) {
            twice[unit] |= once[unit] & digits;
            once[unit] |= digits;
        }
    }
    for (int unit = 0; unit < 27; unit++) {
        if ((once[unit] | position.placed[unit]) != ALL_DIGITS) return false;
        for (Digits hidden = once[unit] & ~twice[unit]; hidden != 0; hidden &= hidden - 1) {
            const int digit = lowest_digit(hidden);
            // Placements made since the counting may have taken the digit or its cell;
            // the next round of singles finds out what that means.
            for (const uint8_t cell : units.unit_cells[unit]) {
                if (position.cells[cell] < 0 && (candidates_of(position, cell) >> digit & 1)) {
                    place(position, cell, digit);
                    placed_any = true;
                    break;
                }
            }
        }
    }
    return true;
}

static void drop_filled_cells(Position& position) {
    int kept = 0;
    for (int i = 0; i < position.empty_count; i++) {
        if (position.cells[position.empty[i]] < 0) position.empty[kept++] = position.empty[i];
    }
    position.empty_count = kept;
}

// Every forced placement, until none is left: naked singles first, as they are the
// cheaper to find, and hidden singles when there are no more. False on a contradiction.
static bool place_forced(Position& position) {
    for (bool placed_any = true; placed_any;) {
        placed_any = false;
        if (!place_naked_singles(position, placed_any)) return false;
        if (placed_any) continue;
        if (!place_hidden_singles(position, placed_any)) return false;
        drop_filled_cells(position);
    }
    return true;
}

// Where in the list of empty cells the one with the fewest candidates is (the first of
// them); -1 when no cell is empty.
static int cell_to_guess(const Position& position) {
    int best = -1;
    int fewest = 10;
    for (int i = 0; i < position.empty_count; i++) {
        const int count = digit_counts.of[candidates_of(position, position.empty[i])];
        if (count < fewest) {
            fewest = count;
            best = i;
        }
    }
    return best;
}

// The candidates of a cell in the order to try them: increasing, or shuffled.
static int guess_order(Digits digits, RandomSource* random, int (&order)[9]) {
    int count = 0;
    for (; digits != 0; digits &= digits - 1) order[count++] = lowest_digit(digits);
    if (random != nullptr) shuffle(*random, order, count);
    return count;
}

static void search(Position& position, Search& run) {
    if (!place_forced(position)) return;
    const int guessed = cell_to_guess(position);
    if (guessed < 0) {
        if (run.found++ == 0 && run.first != nullptr) {
            for (int i = 0; i < 81; i++) run.first->cells[i] = position.cells[i];
        }
        return;
    }
    const int cell = position.empty[guessed];
    position.empty[guessed] = position.empty[--position.empty_count];
    int order[9];
    const int count = guess_order(candidates_of(position, cell), run.random, order);
    for (int i = 0; i < count && run.found < run.limit; i++) {
        Position guess = position;
        place(guess, cell, order[i]);
        search(guess, run);
    }
}

int count_solutions(const Board& givens, int limit) {
    Position position;
    if (!start_position(position, givens)) return 0;
    Search run = {limit, 0, nullptr, nullptr};
    search(position, run);
    return run.found;
}

bool has_solution_without(const Board& givens, int cell, int digit) {
    Position position;
    if (!start_position(position, givens)) return false;
    position.struck_cell = cell;
    position.struck_digit = digit;
    Search run = {1, 0, nullptr, nullptr};
    search(position, run);
    return run.found > 0;
}

bool fill_random_solution(Board& board, RandomSource& random) {
    Position position;
    if (!start_position(position, board)) return false;
    Search run = {1, 0, &random, &board};
    search(position, run);
    return run.found > 0;
}
