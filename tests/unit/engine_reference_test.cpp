// The engine held against the plain one (plain_engine.h) on random positions and on every
// position that the narration of real puzzles passes through.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/hint_search.h"
#include "grid_fixtures.h"
#include "plain_engine.h"
#include "tested_session.h"

namespace {

std::string report_text(const EliminationReport& r) {
    return "kind " + std::to_string(r.kind) + " index " + std::to_string(r.index_a) + "," +
           std::to_string(r.index_b) + " digits " + std::to_string(r.digit_a) + "," +
           std::to_string(r.digit_b);
}

// Both ways from the current position, which is left as it was; a difference is reported
// with where it happened and the position it started from.
template <typename Engine, typename Plain>
bool expect_same(const std::string& what, Engine engine, Plain plain) {
    const Board start_board = board;
    const CandidateGrid start_grid = candidates;
    const Outcome got = run_from(start_board, start_grid, engine);
    const Outcome want = run_from(start_board, start_grid, plain);
    board = start_board;
    candidates = start_grid;
    if (same_outcome(got, want)) return true;

    const Found got_found = {got.result, got.row, got.column, got.digit};
    const Found want_found = {want.result, want.row, want.column, want.digit};
    ADD_FAILURE() << what << " differs\n  grid before: " << grid_text(start_grid) << "\n  "
                  << got_found << " (plain " << want_found << ")"
                  << "\n  report " << report_text(got.report) << " (plain "
                  << report_text(want.report) << ")"
                  << "\n  grid after:  " << grid_text(got.grid)
                  << "\n  plain after: " << grid_text(want.grid);
    return false;
}

// Each list of operations on the current position; false at the first difference.
template <size_t N>
bool expect_all_same(const OperationPair (&operations)[N], const std::string& where) {
    for (const OperationPair& operation : operations) {
        if (!expect_same(operation.name + (" " + where), operation.engine, operation.plain)) {
            return false;
        }
    }
    return true;
}

bool expect_engine_as_plain(const std::string& where) {
    if (!expect_all_same(kEngineOperations, where)) return false;
    for (int unit = 0; unit < 27; unit++) {
        const bool same = expect_same(
            "eliminate_unit_pairs on unit " + std::to_string(unit) + " " + where,
            [unit](int&, int&, int&) { return eliminate_unit_pairs(plain::unit_cells(unit)); },
            [unit](int&, int&, int&) {
                return plain::eliminate_unit_pairs(plain::unit_cells(unit));
            });
        if (!same) return false;
    }
    return true;
}

bool expect_model_as_plain(const std::string& where) {
    return expect_all_same(kModelOperations, where);
}

// --- Positions.

std::mt19937 random_source(12);

int random_below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_source);
}

// Each cell filled with a random digit at the given rate (in percent), rules or not.
void random_board(int filled_percent) {
    for (int8_t& cell : board.cells) {
        cell = static_cast<int8_t>(random_below(100) < filled_percent ? random_below(9) : -1);
    }
}

// The candidates of the board, then each flag kept at the given rate: positions like those
// of a narration after eliminations, and positions without any solution.
void random_position(int filled_percent, int kept_percent) {
    random_board(filled_percent);
    derive_candidates();
    for (uint8_t& flag : candidates.flags) {
        if (random_below(100) >= kept_percent) flag = 0;
    }
}

// Flags at random, with no board behind them; thin grids are full of singles and pairs.
void random_flags(int set_percent) {
    random_board(0);
    for (uint8_t& flag : candidates.flags) flag = random_below(100) < set_percent ? 1 : 0;
}

// Each test stops at its first difference.
TEST(EngineAgainstPlain, RandomPositions) {
    for (int round = 0; round < 1500; round++) {
        const std::string n = std::to_string(round);
        random_position(random_below(60), 40 + random_below(61));
        if (!expect_model_as_plain("in random position " + n)) return;
        if (!expect_engine_as_plain("in random position " + n)) return;

        random_flags(5 + random_below(60));
        if (!expect_engine_as_plain("in random flags " + n)) return;

        // A full board, rules or not, and one empty cell among full ones.
        random_board(100);
        if (!expect_model_as_plain("on full board " + n)) return;
        board.cells[random_below(81)] = -1;
        if (!expect_model_as_plain("on board with one hole " + n)) return;
    }
}

TEST(EngineAgainstPlain, PlaceDigitOnRandomPositions) {
    for (int round = 0; round < 500; round++) {
        random_position(random_below(60), 40 + random_below(61));
        const int row = random_below(9), column = random_below(9), digit = random_below(9);
        const bool same = expect_same(
            "place_digit in random position " + std::to_string(round),
            [=](int&, int&, int&) {
                place_digit(row, column, digit);
                return 0;
            },
            [=](int&, int&, int&) {
                plain::place_digit(row, column, digit);
                return 0;
            });
        if (!same) return;
    }
}

std::vector<std::string> puzzle_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= 81) lines.push_back(line.substr(0, 81));
    }
    return lines;
}

// Every position the narration passes through, with every elimination that find_hint makes
// on the way taken one at a time, as its loop does.
TEST(EngineAgainstPlain, NarratedPositions) {
    std::vector<std::string> puzzles = puzzle_lines(TEST_DATA_DIR "/soundness_puzzles.txt");
    const std::vector<std::string> more = puzzle_lines(PUZZLES_DIR "/benchmark.txt");
    puzzles.insert(puzzles.end(), more.begin(), more.end());
    ASSERT_GE(puzzles.size(), 400u);

    for (size_t n = 0; n < puzzles.size(); n++) {
        load_board(puzzles[n].c_str());
        derive_candidates();
        for (int step = 0;; step++) {
            const std::string where =
                "on puzzle " + std::to_string(n) + " at step " + std::to_string(step);
            if (!expect_engine_as_plain(where) || !expect_model_as_plain(where)) return;
            if (is_solved()) break;
            int row, column, digit;
            if (find_single(row, column, digit) > 0) {
                place_digit(row, column, digit);
            } else if (!eliminate_box_line() && !eliminate_hidden_pairs()) {
                break;
            }
        }
    }
}

}  // namespace
