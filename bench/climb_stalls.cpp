// Makes puzzles that a search may stall on, the way an attacker would: from a 17-given
// puzzle, three givens dropped and one changed, then a hill-climb on the positions that
// counting its solutions (up to 2) looks at, over the puzzle and three of its forms. Each
// step changes one given, moves one, or drops one (down to 13 givens), and is kept when
// the search looks at no fewer positions. Each puzzle climbed is written with the same
// puzzle relabelled, transposed and permuted (rows within bands, bands, and the same for
// columns), one line each, after a line that says where it came from.
//
//   climb_stalls PUZZLE_FILE SEED PUZZLES STEPS > tests/data/stall_puzzles.txt
//
// The same arguments make the same file: the random source is the solver's own, the same
// everywhere. The puzzles climbed depend on the solver that the tool is built with.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/puzzle.h"
#include "puzzle_files.h"
#include "solver/random.h"
#include "solver/solver.h"

namespace {

constexpr long UNSOLVABLE = 1000000000;  // more than any count looks at

// A cell that is a given (or empty, when `given` is false), chosen at random.
int random_cell(const Board& board, bool given, RandomSource& random) {
    for (;;) {
        const int cell = random_below(random, 81);
        if ((board.cells[cell] >= 0) == given) return cell;
    }
}

int count_givens(const Board& board) {
    int givens = 0;
    for (const int8_t cell : board.cells) givens += cell >= 0;
    return givens;
}

// Gives `cell` a random digit that no peer holds; false, with the cell empty, when none fits.
bool give_random_digit(Board& board, int cell, RandomSource& random) {
    int digits[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    shuffle(random, digits, 9);
    for (const int digit : digits) {
        if (digit != board.cells[cell] && !seen_by(board, cell, digit)) {
            board.cells[cell] = static_cast<int8_t>(digit);
            return true;
        }
    }
    board.cells[cell] = -1;
    return false;
}

// A symmetry of the grid: digits renamed, rows and columns permuted within their bands and
// stacks, bands and stacks permuted, and maybe a transposition.
struct Form {
    int digits[9];
    int rows[9];
    int columns[9];
    bool transposed;
};

void random_lines(int (&lines)[9], RandomSource& random) {
    int blocks[3] = {0, 1, 2};
    shuffle(random, blocks, 3);
    for (int block = 0; block < 3; block++) {
        int within[3] = {0, 1, 2};
        shuffle(random, within, 3);
        for (int i = 0; i < 3; i++) lines[block * 3 + i] = blocks[block] * 3 + within[i];
    }
}

Form identity_form() {
    Form form;
    for (int i = 0; i < 9; i++) form.digits[i] = form.rows[i] = form.columns[i] = i;
    form.transposed = false;
    return form;
}

Form random_form(RandomSource& random) {
    Form form = identity_form();
    shuffle(random, form.digits, 9);
    random_lines(form.rows, random);
    random_lines(form.columns, random);
    form.transposed = random_below(random, 2) == 1;
    return form;
}

Board apply(const Form& form, const Board& board) {
    Board result;
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            const int from_row = form.transposed ? form.columns[column] : form.rows[row];
            const int from_column = form.transposed ? form.rows[row] : form.columns[column];
            const int8_t digit = board.cells[from_row * 9 + from_column];
            result.cells[row * 9 + column] =
                static_cast<int8_t>(digit < 0 ? -1 : form.digits[digit]);
        }
    }
    return result;
}

// What the climb makes more of: the most positions that a count looks at, over the puzzle
// in each of the forms, and before that, no solution. A count stops at its second solution,
// so that puzzles with solutions cost little; without this, the climb drifts among them.
long cost(const Board& board, const Form (&forms)[4]) {
    long most = 0;
    bool solvable = false;
    for (const Form& form : forms) {
        long positions = 0;
        solvable |= count_solutions(apply(form, board), 2, &positions) > 0;
        if (positions > most) most = positions;
    }
    return solvable ? most : most + UNSOLVABLE;
}

Board start_from(const Board& puzzle, RandomSource& random) {
    Board board = puzzle;
    for (int i = 0; i < 3; i++) board.cells[random_cell(board, true, random)] = -1;
    for (;;) {
        Board changed = board;
        if (give_random_digit(changed, random_cell(board, true, random), random)) return changed;
    }
}

Board step(const Board& board, RandomSource& random) {
    Board next = board;
    const int kind = random_below(random, 3);
    const int cell = random_cell(next, true, random);
    if (kind == 0) {
        if (!give_random_digit(next, cell, random)) return board;
    } else if (kind == 1) {
        next.cells[cell] = -1;
        if (!give_random_digit(next, random_cell(next, false, random), random)) return board;
    } else if (count_givens(next) > 13) {
        next.cells[cell] = -1;
    }
    return next;
}

void print(const Board& board) {
    char line[83];
    for (int cell = 0; cell < 81; cell++) line[cell] = static_cast<char>('1' + board.cells[cell]);
    for (int cell = 0; cell < 81; cell++) {
        if (board.cells[cell] < 0) line[cell] = '0';
    }
    line[81] = '\n';
    line[82] = '\0';
    std::fputs(line, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: climb_stalls PUZZLE_FILE SEED PUZZLES STEPS\n", stderr);
        return 2;
    }
    const std::vector<Board> sources = load_puzzles(argv[1]);
    if (sources.empty()) {
        std::fprintf(stderr, "climb_stalls: no puzzles in %s\n", argv[1]);
        return 2;
    }
    const unsigned long seed = std::strtoul(argv[2], nullptr, 10);
    const long puzzles = std::strtol(argv[3], nullptr, 10);
    const long steps = std::strtol(argv[4], nullptr, 10);
    RandomSource random;
    seed_random_source(random, seed);
    std::printf("# climb_stalls %s %lu %ld %ld\n", argv[1], seed, puzzles, steps);
    for (long made = 0; made < puzzles; made++) {
        const int source = random_below(random, static_cast<int>(sources.size()));
        Board board = start_from(sources[source], random);
        const Form forms[4] = {identity_form(), random_form(random), random_form(random),
                               random_form(random)};
        long positions = cost(board, forms);
        for (long i = 0; i < steps; i++) {
            const Board next = step(board, random);
            const long next_positions = cost(next, forms);
            if (next_positions < positions) continue;
            board = next;
            positions = next_positions;
        }
        std::printf("# puzzle %d of the source, %d givens, %ld positions\n", source + 1,
                    count_givens(board), positions % UNSOLVABLE);
        Form relabelled = identity_form();
        shuffle(random, relabelled.digits, 9);
        Form transposed = identity_form();
        transposed.transposed = true;
        Form permuted = identity_form();
        random_lines(permuted.rows, random);
        random_lines(permuted.columns, random);
        for (const Form& form : {identity_form(), relabelled, transposed, permuted})
            print(apply(form, board));
        std::fflush(stdout);  // a long climb shows each puzzle as it is made
    }
}
