// Looks for puzzles that a count of solutions stalls on, the way an attacker would: a
// hill-climb on the positions that counting a puzzle's solutions (up to 2) looks at, in the
// puzzle and three of its forms. Each climb starts from a random form of a puzzle of one of
// the start files, taken in turns, and each step changes one given, moves one, drops one
// (down to 13 givens), adds one, or takes another form of the whole puzzle (relabelled,
// transposed, lines permuted); the step is kept when the search looks at no fewer positions.
// It climbs until its processor time is spent, then writes the puzzles that cost the most,
// each followed by the same puzzle relabelled, transposed and permuted, one line each,
// after a line that says where it came from (the format of tests/data/stall_puzzles.txt),
// and on standard error the worst one's time, beside tdoku's when tdoku is built in.
//
//   climb_stalls SEED SECONDS KEEP START_FILE... > found.txt
//
// The same arguments make the same climbs, as far as the time allows: the random source is
// the solver's own. What the climbs find depends on the solver the tool is built with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "model/puzzle.h"
#include "puzzle_files.h"
#include "solver/random.h"
#include "solver/solver.h"

namespace {

constexpr long UNSOLVABLE = 1000000000;  // more than any count looks at
constexpr int STEPS = 400;               // steps of one climb
constexpr int FEWEST_GIVENS = 13;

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
        most = std::max(most, positions);
    }
    return solvable ? most : most + UNSOLVABLE;
}

Board step(const Board& board, RandomSource& random) {
    Board next = board;
    const int givens = count_givens(next);
    switch (random_below(random, 5)) {
        case 0:
            if (!give_random_digit(next, random_cell(next, true, random), random)) return board;
            break;
        case 1: {
            next.cells[random_cell(next, true, random)] = -1;
            if (!give_random_digit(next, random_cell(next, false, random), random)) return board;
            break;
        }
        case 2:
            if (givens > FEWEST_GIVENS) next.cells[random_cell(next, true, random)] = -1;
            break;
        case 3:
            if (givens < 81) give_random_digit(next, random_cell(next, false, random), random);
            break;
        default:
            next = apply(random_form(random), next);
    }
    return next;
}

struct Found {
    Board board;
    long cost;
    const char* start_file;
};

void print(const Board& board) {
    char line[83];
    for (int cell = 0; cell < 81; cell++) {
        line[cell] = board.cells[cell] < 0 ? '0' : static_cast<char>('1' + board.cells[cell]);
    }
    line[81] = '\n';
    line[82] = '\0';
    std::fputs(line, stdout);
}

void print_with_forms(const Found& found, RandomSource& random) {
    std::printf("# puzzle from %s, %d givens, %s, %ld positions\n", found.start_file,
                count_givens(found.board), found.cost >= UNSOLVABLE ? "no solution" : "solvable",
                found.cost % UNSOLVABLE);
    Form relabelled = identity_form();
    shuffle(random, relabelled.digits, 9);
    Form transposed = identity_form();
    transposed.transposed = true;
    Form permuted = identity_form();
    random_lines(permuted.rows, random);
    random_lines(permuted.columns, random);
    for (const Form& form : {identity_form(), relabelled, transposed, permuted})
        print(apply(form, found.board));
}

double cpu_seconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The fastest of a few counts of the puzzle, in microseconds of processor time.
double fastest_count(const Board& board, Counter count) {
    double fastest = 1e30;
    for (int round = 0; round < 20; round++) {
        const double start = cpu_seconds();
        count(board);
        fastest = std::min(fastest, 1e6 * (cpu_seconds() - start));
    }
    return fastest;
}

void report_worst(const Found& worst) {
    std::fprintf(stderr, "climb_stalls: worst %ld positions in a form, %.1f us\n",
                 worst.cost % UNSOLVABLE, fastest_count(worst.board, count_here));
#ifdef HAVE_TDOKU
    long guesses = 0;
    tdoku_count(worst.board, &guesses);
    std::fprintf(stderr, "climb_stalls: tdoku %ld guesses, %.1f us\n", guesses,
                 fastest_count(worst.board, count_with_tdoku));
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: climb_stalls SEED SECONDS KEEP START_FILE...\n", stderr);
        return 2;
    }
    const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
    const double seconds = std::strtod(argv[2], nullptr);
    const std::size_t keep = std::strtoul(argv[3], nullptr, 10);
    std::vector<std::vector<Board>> starts;
    for (int arg = 4; arg < argc; arg++) {
        starts.push_back(load_puzzles(argv[arg]));
        if (starts.back().empty()) {
            std::fprintf(stderr, "climb_stalls: no puzzles in %s\n", argv[arg]);
            return 2;
        }
    }
    RandomSource random;
    seed_random_source(random, seed);
    std::vector<Found> found;
    const double end = cpu_seconds() + seconds;
    long climbs = 0;
    for (std::size_t set = 0; cpu_seconds() < end; set = (set + 1) % starts.size(), climbs++) {
        const std::vector<Board>& puzzles = starts[set];
        Board board = apply(random_form(random),
                            puzzles[random_below(random, static_cast<int>(puzzles.size()))]);
        const Form forms[4] = {identity_form(), random_form(random), random_form(random),
                               random_form(random)};
        long positions = cost(board, forms);
        for (int i = 0; i < STEPS && cpu_seconds() < end; i++) {
            const Board next = step(board, random);
            const long next_positions = cost(next, forms);
            if (next_positions < positions) continue;
            board = next;
            positions = next_positions;
        }
        found.push_back({board, positions, argv[4 + set]});
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.cost > b.cost; });
        if (found.size() > keep) found.resize(keep);
    }
    std::printf("# climb_stalls %lu %s %zu: %ld climbs\n", seed, argv[2], keep, climbs);
    for (const Found& puzzle : found) print_with_forms(puzzle, random);
    if (!found.empty()) report_worst(found.front());
}
