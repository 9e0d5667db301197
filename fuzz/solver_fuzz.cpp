// The solver on arbitrary boards, held against the plain one (tests/plain_solver.h): the
// same count of solutions (up to 1, 2 and 3) within a bound on the positions searched, the
// same answer on a barred digit (also from the givens kept as a puzzle maker keeps them),
// and a fill that is a solution of the board exactly when the board has one.
//
// Input: bytes 0..80 are the board, cell = (byte + 2) % 10 - 1, so that "0".."9" read as
// in a puzzle file; byte 81 picks the barred cell (the first empty one from there on) and
// byte 82 its digit; bytes 83..90 seed the fill. Missing bytes read as "0" (an empty cell)
// for the board and as 0 after it. A seed can thus be the 81 digits of a puzzle.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "plain_solver.h"
#include "solver/solver.h"

namespace {

const long MAX_POSITIONS = 5000;
// What the plain solver may take on one board, well within the fuzzer's timeout.
const long PLAIN_POSITIONS = 20000;

uint8_t byte_at(const uint8_t* data, size_t size, size_t i, uint8_t missing) {
    return i < size ? data[i] : missing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Board board;
    for (int i = 0; i < 81; i++) {
        board.cells[i] = static_cast<int8_t>((byte_at(data, size, i, '0') + 2) % 10 - 1);
    }
    // The plain count is slow on the hardest boards: taken once, up to 3, and a board on
    // which it would take longer than the fuzzer waits is passed over.
    plain::positions_left = PLAIN_POSITIONS;
    plain::out_of_positions = false;
    const int solutions = plain::count_solutions(board, 3);
    if (plain::out_of_positions) return 0;
    for (const int limit : {1, 2, 3}) {
        long positions = 0;
        CHECK(count_solutions(board, limit, &positions) == (solutions < limit ? solutions : limit));
        // The hardest known puzzles take below 1,000: a board that takes more is a finding,
        // as a line that stalls the rater would be.
        CHECK(positions <= MAX_POSITIONS);
    }

    int barred_cell = byte_at(data, size, 81, 0) % 81;
    for (int step = 0; step < 81 && board.cells[barred_cell] >= 0; step++) {
        barred_cell = (barred_cell + 1) % 81;
    }
    if (board.cells[barred_cell] < 0) {
        const int digit = byte_at(data, size, 82, 0) % 9;
        plain::positions_left = PLAIN_POSITIONS;
        const bool other = plain::has_solution_barring(board, barred_cell, digit);
        if (plain::out_of_positions) return 0;
        CHECK(has_solution_barring(board, barred_cell, digit) == other);
        if (plain::follows_rules(board)) {
            KeptGivens kept;
            keep_givens(board, kept);
            CHECK(has_solution_barring(kept, barred_cell, digit) == other);
        }
    }

    uint64_t seed = 0;
    for (size_t i = 83; i < 91; i++) seed = seed << 8 | byte_at(data, size, i, 0);
    RandomSource random;
    seed_random_source(random, seed);
    Board filled = board;
    const bool found = fill_random_solution(filled, random);
    CHECK(found == (solutions > 0));
    if (found) {
        CHECK(plain::solves(filled, board));
    } else {
        for (int i = 0; i < 81; i++) CHECK(filled.cells[i] == board.cells[i]);
    }
    return 0;
}
