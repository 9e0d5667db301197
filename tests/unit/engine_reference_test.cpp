// The engine reads the grid many flags at a time and skips the eliminations that a quick
// look shows to be idle. Here it is held against the plain way, one flag at a time, kept
// in this file only: every finder, search and unit scan must give the same result, the
// same outputs, the same grid and the same report, on random grids and on every position
// that the narration of real puzzles passes through.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/box_line.h"
#include "engine/hidden_pairs.h"
#include "engine/hint_search.h"
#include "grid_fixtures.h"

namespace {

// --- The plain way: each flag read and counted on its own.

namespace plain {

void derive_candidates() {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) {
            uint8_t* flags = &flag_at(row, column, 0);
            const bool filled = cell_at(row, column) >= 0;
            for (int digit = 0; digit < 9; digit++) flags[digit] = filled ? 0 : 1;
            if (filled) continue;
            for (int i = 0; i < 9; i++) {
                const int in_column = cell_at(i, column);
                const int in_row = cell_at(row, i);
                const int in_box = cell_at(box_start(row) + i / 3, box_start(column) + i % 3);
                if (in_column >= 0) flags[in_column] = 0;
                if (in_row >= 0) flags[in_row] = 0;
                if (in_box >= 0) flags[in_box] = 0;
            }
        }
    }
}

void place_digit(int row, int column, int digit) {
    cell_at(row, column) = static_cast<int8_t>(digit);
    for (int d = 0; d < 9; d++) flag_at(row, column, d) = 0;
    for (int i = 0; i < 9; i++) {
        flag_at(i, column, digit) = 0;
        flag_at(row, i, digit) = 0;
        flag_at(box_start(row) + i / 3, box_start(column) + i % 3, digit) = 0;
    }
}

int is_solved() {
    for (int8_t cell : board.cells) {
        if (cell < 0) return 0;
    }
    return 1;
}

// Cell (row, column) of unit `unit` at position p: 0..8 columns, 9..17 rows, 18..26 boxes.
uint8_t& unit_flag(int unit, int p, int digit) {
    const int n = unit % 9;
    if (unit < 9) return flag_at(p, n, digit);
    if (unit < 18) return flag_at(n, p, digit);
    return flag_at(n / 3 * 3 + p / 3, n % 3 * 3 + p % 3, digit);
}

// The first unit of `units` (in that order) with a digit (0..8 in order) counted once.
bool first_unit_single(const int (&units)[9], int& found_unit, int& found_p, int& found_d) {
    for (int unit : units) {
        for (int d = 0; d < 9; d++) {
            int count = 0;
            int at = 0;
            for (int p = 0; p < 9; p++) {
                if (unit_flag(unit, p, d) == 1) count++, at = p;
            }
            if (count == 1) {
                found_unit = unit, found_p = at, found_d = d;
                return true;
            }
        }
    }
    return false;
}

int find_column_single(int& row, int& column, int& digit) {
    const int columns[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int unit, p, d;
    if (!first_unit_single(columns, unit, p, d)) return 0;
    row = p, column = unit, digit = d;
    return HINT_COLUMN_SINGLE;
}

int find_row_single(int& row, int& column, int& digit) {
    const int rows[9] = {9, 10, 11, 12, 13, 14, 15, 16, 17};
    int unit, p, d;
    if (!first_unit_single(rows, unit, p, d)) return 0;
    row = unit - 9, column = p, digit = d;
    return HINT_ROW_SINGLE;
}

// The digit is the outer loop here.
int find_box_single(int& row, int& column, int& digit) {
    for (int d = 0; d < 9; d++) {
        for (int box = 0; box < 9; box++) {
            int count = 0;
            int at = 0;
            for (int p = 0; p < 9; p++) {
                if (unit_flag(18 + box, p, d) == 1) count++, at = p;
            }
            if (count == 1) {
                row = box / 3 * 3 + at / 3, column = box % 3 * 3 + at % 3, digit = d;
                return HINT_BOX_SINGLE;
            }
        }
    }
    return 0;
}

int find_only_value(int& row, int& column, int& digit) {
    for (int r = 0; r < 9; r++) {
        for (int c = 0; c < 9; c++) {
            int count = 0;
            int at = 0;
            for (int d = 0; d < 9; d++) {
                if (flag_at(r, c, d) == 1) count++, at = d;
            }
            if (count == 1) {
                row = r, column = c, digit = at;
                return HINT_ONLY_VALUE;
            }
        }
    }
    return 0;
}

// Every stack and band is tried, in order, with the engine's own procedures.
int eliminate_box_line() {
    for (int digit = 0; digit < 9; digit++) {
        current_report.digit_a = static_cast<int8_t>(digit);
        current_report.kind = REPORT_COLUMNS;
        for (int first_column = 0; first_column < 9; first_column += 3) {
            current_report.index_a = static_cast<int8_t>(first_column);
            if (::eliminate_in_stack(digit, first_column) > 0) return 1;
        }
        current_report.kind = REPORT_ROWS;
        for (int first_row = 0; first_row < 9; first_row += 3) {
            current_report.index_b = static_cast<int8_t>(first_row);
            if (::eliminate_in_band(digit, first_row) > 0) return 1;
        }
    }
    return 0;
}

int eliminate_unit_pairs(const UnitCells& unit) {
    int count[9] = {};
    for (int p = 0; p < 9; p++) {
        for (int d = 0; d < 9; d++) count[d] += unit.cell[p][d];
    }
    int struck = 0;
    for (int a = 0; a < 8; a++) {
        if (count[a] != 2) continue;
        for (int b = a + 1; b < 9; b++) {
            if (count[b] != 2) continue;
            for (int p = 0; p < 8; p++) {
                uint8_t* first = unit.cell[p];
                if (first[a] != 1 || first[b] != 1) continue;
                for (int q = p + 1; q < 9; q++) {
                    uint8_t* second = unit.cell[q];
                    if (second[a] != 1 || second[b] != 1) continue;
                    current_report.digit_a = static_cast<int8_t>(a);
                    current_report.digit_b = static_cast<int8_t>(b);
                    for (int k = 0; k < 9; k++) {
                        if (k == a || k == b) continue;
                        if (first[k] == 1) first[k] = 0, struck++;
                        if (second[k] == 1) second[k] = 0, struck++;
                    }
                }
            }
        }
    }
    return struck;
}

UnitCells unit_cells(int unit) {
    const int n = unit % 9;
    if (unit < 9) return column_cells(n);
    if (unit < 18) return row_cells(n);
    return box_cells(n / 3 * 3, n % 3 * 3);
}

int eliminate_hidden_pairs() {
    for (int unit = 0; unit < 27; unit++) {
        if (plain::eliminate_unit_pairs(unit_cells(unit)) == 0) continue;
        const int n = unit % 9;
        if (unit < 9) {
            current_report.kind = REPORT_COLUMN_PAIR;
            current_report.index_b = static_cast<int8_t>(n);
        } else if (unit < 18) {
            current_report.kind = REPORT_ROW_PAIR;
            current_report.index_a = static_cast<int8_t>(n);
        } else {
            current_report.kind = REPORT_BOX_PAIR;
            current_report.index_a = static_cast<int8_t>(n / 3 * 3);
            current_report.index_b = static_cast<int8_t>(n % 3 * 3);
        }
        return 1;
    }
    return 0;
}

}  // namespace plain

// --- Running both ways from the same position.

// Everything a call can change, and what it returned.
struct Outcome {
    int result;
    Found found;
    Board board;
    CandidateGrid grid;
    EliminationReport report;
};

// The report as a search finds it: values that no search writes, so that every field a
// search writes shows.
const EliminationReport kPresetReport = {61, 62, 63, 64, static_cast<ReportKind>(65)};

template <typename Call>
Outcome run_from(const Board& start_board, const CandidateGrid& start_grid, Call call) {
    board = start_board;
    candidates = start_grid;
    current_report = kPresetReport;
    Outcome outcome = {};
    outcome.found = {0, kSentinel, kSentinel, kSentinel};
    outcome.result = call(outcome.found);
    outcome.board = board;
    outcome.grid = candidates;
    outcome.report = current_report;
    return outcome;
}

std::string report_text(const EliminationReport& r) {
    return "kind " + std::to_string(r.kind) + " index " + std::to_string(r.index_a) + "," +
           std::to_string(r.index_b) + " digits " + std::to_string(r.digit_a) + "," +
           std::to_string(r.digit_b);
}

// Both ways from the current position; on a difference, says where it started.
template <typename Fast, typename Plain>
bool expect_same(const char* name, const std::string& where, Fast fast, Plain plain) {
    const Board start_board = board;
    const CandidateGrid start_grid = candidates;
    const Outcome got = run_from(start_board, start_grid, fast);
    const Outcome want = run_from(start_board, start_grid, plain);
    board = start_board;
    candidates = start_grid;

    const bool same = got.result == want.result && got.found == want.found &&
                      std::memcmp(&got.board, &want.board, sizeof got.board) == 0 &&
                      std::memcmp(&got.grid, &want.grid, sizeof got.grid) == 0 &&
                      std::memcmp(&got.report, &want.report, sizeof got.report) == 0;
    if (same) return true;
    ADD_FAILURE() << name << " differs " << where << "\n  grid before: " << grid_text(start_grid)
                  << "\n  result " << got.result << " (plain " << want.result << "), " << got.found
                  << " (plain " << want.found << ")"
                  << "\n  report " << report_text(got.report) << " (plain "
                  << report_text(want.report) << ")"
                  << "\n  grid after:  " << grid_text(got.grid)
                  << "\n  plain after: " << grid_text(want.grid);
    return false;
}

// Every finder, both searches and all 27 unit scans, on the current position; false at
// the first difference, which has been reported.
bool expect_engine_as_plain(const std::string& where) {
    bool same =
        expect_same(
            "find_column_single", where,
            [](Found& f) { return find_column_single(f.row, f.column, f.digit); },
            [](Found& f) { return plain::find_column_single(f.row, f.column, f.digit); }) &&
        expect_same(
            "find_row_single", where,
            [](Found& f) { return find_row_single(f.row, f.column, f.digit); },
            [](Found& f) { return plain::find_row_single(f.row, f.column, f.digit); }) &&
        expect_same(
            "find_box_single", where,
            [](Found& f) { return find_box_single(f.row, f.column, f.digit); },
            [](Found& f) { return plain::find_box_single(f.row, f.column, f.digit); }) &&
        expect_same(
            "find_only_value", where,
            [](Found& f) { return find_only_value(f.row, f.column, f.digit); },
            [](Found& f) { return plain::find_only_value(f.row, f.column, f.digit); }) &&
        expect_same(
            "eliminate_box_line", where, [](Found&) { return eliminate_box_line(); },
            [](Found&) { return plain::eliminate_box_line(); }) &&
        expect_same(
            "eliminate_hidden_pairs", where, [](Found&) { return eliminate_hidden_pairs(); },
            [](Found&) { return plain::eliminate_hidden_pairs(); });
    for (int unit = 0; unit < 27 && same; unit++) {
        same = expect_same(
            "eliminate_unit_pairs", where + " in unit " + std::to_string(unit),
            [unit](Found&) { return ::eliminate_unit_pairs(plain::unit_cells(unit)); },
            [unit](Found&) { return plain::eliminate_unit_pairs(plain::unit_cells(unit)); });
    }
    return same;
}

int derive_every_cell(Found&) {
    for (int row = 0; row < 9; row++) {
        for (int column = 0; column < 9; column++) derive_cell_candidates(row, column);
    }
    return 0;
}

int derive_all(Found&) {
    derive_candidates();
    return 0;
}

int derive_all_plainly(Found&) {
    plain::derive_candidates();
    return 0;
}

bool expect_model_as_plain(const std::string& where) {
    return expect_same("derive_cell_candidates on every cell", where, derive_every_cell,
                       derive_all_plainly) &&
           expect_same("derive_candidates", where, derive_all, derive_all_plainly) &&
           expect_same(
               "is_solved", where, [](Found&) { return is_solved(); },
               [](Found&) { return plain::is_solved(); });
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
            "place_digit", "in random position " + std::to_string(round),
            [=](Found&) {
                place_digit(row, column, digit);
                return 0;
            },
            [=](Found&) {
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
