// The deduction engine on arbitrary positions: any board (-1..8) and any candidate grid
// (flags 0 or 1), consistent or not. The narration is played out with the console's
// dialogue, silenced, and checked at every step: it ends, no flag is ever set again,
// every reported elimination struck something, every single stands on a flag that is 1.
// Where it starts and where the narration ends, every operation must also give what the
// plain, flag-by-flag engine gives (tests/plain_engine.h).
//
// Input: byte 0 chooses the grid (bit 0 clear: the flags as given; set: the candidates
// derived from the board, then cleared where the given flags are 0); bytes 1..81 are
// the board, cell = (byte + 2) % 10 - 1, so that "0".."9" read as in a puzzle file;
// then 729 flags, one bit each, low bit first. Missing bytes read as "0" (an empty cell)
// for the board and as flags 1. A seed can thus be "1" and the 81 digits of a puzzle.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "console/key_prompt.h"
#include "console/output.h"
#include "console/reports.h"
#include "console/views.h"
#include "engine/box_line.h"
#include "engine/hidden_pairs.h"
#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "plain_engine.h"
#include "tested_session.h"

namespace {

// Each hint or elimination clears at least one of the 729 flags, and none is set again.
const int MAX_STEPS = 729 + 1;

const uint8_t* input;
size_t input_size;

void load_position() {
    for (int i = 0; i < 81; i++) {
        const uint8_t byte = 1 + static_cast<size_t>(i) < input_size ? input[1 + i] : '0';
        board.cells[i] = static_cast<int8_t>((byte + 2) % 10 - 1);
    }
    const bool derived = input_size > 0 && (input[0] & 1);
    if (derived) derive_candidates();
    for (int i = 0; i < 729; i++) {
        const size_t byte = 82 + static_cast<size_t>(i) / 8;
        const uint8_t given = byte < input_size ? (input[byte] >> (i % 8)) & 1 : 1;
        candidates.flags[i] = derived ? (candidates.flags[i] & given) : given;
    }
}

int no_terminal() {
    return -1;
}
void discard(const char*, std::size_t) {}

// How the grid moved since a snapshot: flags cleared, flags set.
struct Change {
    int cleared;
    int set;
};

Change change_since(const CandidateGrid& before) {
    Change change = {0, 0};
    for (int i = 0; i < 729; i++) {
        CHECK(candidates.flags[i] <= 1);
        change.cleared += before.flags[i] == 1 && candidates.flags[i] == 0;
        change.set += before.flags[i] == 0 && candidates.flags[i] == 1;
    }
    return change;
}

bool unchanged_since(const CandidateGrid& before) {
    return std::memcmp(before.flags, candidates.flags, sizeof before.flags) == 0;
}

void check_report(const EliminationReport& report) {
    CHECK(report.digit_a >= 0 && report.digit_a <= 8);
    switch (report.kind) {
        case REPORT_COLUMNS:
            CHECK(report.index_a == 0 || report.index_a == 3 || report.index_a == 6);
            break;
        case REPORT_ROWS:
            CHECK(report.index_b == 0 || report.index_b == 3 || report.index_b == 6);
            break;
        case REPORT_ROW_PAIR:
            CHECK(report.index_a >= 0 && report.index_a <= 8);
            CHECK(report.digit_a < report.digit_b && report.digit_b <= 8);
            break;
        case REPORT_COLUMN_PAIR:
            CHECK(report.index_b >= 0 && report.index_b <= 8);
            CHECK(report.digit_a < report.digit_b && report.digit_b <= 8);
            break;
        case REPORT_BOX_PAIR:
            CHECK(report.index_a % 3 == 0 && report.index_a >= 0 && report.index_a <= 6);
            CHECK(report.index_b % 3 == 0 && report.index_b >= 0 && report.index_b <= 6);
            CHECK(report.digit_a < report.digit_b && report.digit_b <= 8);
            break;
        default:
            CHECK(!"unknown report kind");
    }
}

// The console's dialogue with a check in front of each step: the grid as the search
// last left it, and the number of reports in the current search.
CandidateGrid seen;
int reports_in_search;

void checked_pause(Engine& engine) {
    CHECK(unchanged_since(seen));  // only the single finders ran, and they only read
    console_dialogue.pause(engine);
}

void checked_announcement(Engine& engine) {
    CHECK(unchanged_since(seen));
    console_dialogue.announce_advanced(engine);
}

void checked_report(Engine& engine, const EliminationReport& report) {
    const Change change = change_since(seen);
    CHECK(change.set == 0);
    CHECK(change.cleared >= 1);
    check_report(report);
    CHECK(++reports_in_search <= MAX_STEPS);
    seen = candidates;
    console_dialogue.show_report(engine, report);
}

const HintDialogue checked_dialogue = {checked_pause, checked_announcement, checked_report};

// Flags of the digit in the unit the single was found in.
int flags_in_unit(HintKind kind, int row, int column, int digit) {
    int count = 0;
    for (int i = 0; i < 9; i++) {
        switch (kind) {
            case HINT_COLUMN_SINGLE:
                count += flag_at(i, column, digit);
                break;
            case HINT_ROW_SINGLE:
                count += flag_at(row, i, digit);
                break;
            case HINT_BOX_SINGLE:
                count += flag_at(box_start(row) + i / 3, box_start(column) + i % 3, digit);
                break;
            default:  // only value: the digits of the cell
                count += flag_at(row, column, i);
                break;
        }
    }
    return count;
}

// find_hint and place_digit, turn by turn, as the narration does.
void narrate() {
    hint_dialogue = &checked_dialogue;
    for (int turn = 0;; turn++) {
        CHECK(turn <= MAX_STEPS);
        int row = -1, column = -1, digit = -1;
        seen = candidates;
        reports_in_search = 0;
        const HintKind kind = find_hint(row, column, digit);
        CHECK(unchanged_since(seen));  // nothing struck after the last report
        if (kind == HINT_SOLVED) {
            for (int8_t cell : board.cells) CHECK(cell >= 0);
            CHECK(reports_in_search == 0);
            return;
        }
        if (kind == HINT_NONE) {
            // Nothing left to find: the eliminations agree, and leave the grid alone.
            CHECK(find_single(row, column, digit) == HINT_NONE);
            CHECK(eliminate_box_line() == 0);
            CHECK(eliminate_hidden_pairs() == 0);
            CHECK(unchanged_since(seen));
            return;
        }
        CHECK(kind >= HINT_ONLY_VALUE && kind <= HINT_BOX_SINGLE);
        CHECK(row >= 0 && row <= 8 && column >= 0 && column <= 8 && digit >= 0 && digit <= 8);
        CHECK(flag_at(row, column, digit) == 1);
        CHECK(flags_in_unit(kind, row, column, digit) == 1);

        const CandidateGrid before = candidates;
        place_digit(row, column, digit);
        const Change change = change_since(before);
        CHECK(change.set == 0 && change.cleared >= 1);
        CHECK(cell_at(row, column) == digit);
    }
}

// The two searches alone, until neither strikes: a success always strikes, a failure
// leaves the grid as it was, and no flag is ever set.
void eliminate_until_stuck() {
    for (int step = 0;; step++) {
        CHECK(step <= MAX_STEPS);
        const CandidateGrid before = candidates;
        if (eliminate_box_line() == 1) {
            const Change change = change_since(before);
            CHECK(change.set == 0 && change.cleared >= 1);
            CHECK(current_report.kind == REPORT_COLUMNS || current_report.kind == REPORT_ROWS);
            check_report(current_report);
            continue;
        }
        CHECK(unchanged_since(before));
        const int pairs = eliminate_hidden_pairs();
        if (pairs == 0) {
            CHECK(unchanged_since(before));
            return;
        }
        CHECK(pairs == 1);
        const Change change = change_since(before);
        CHECK(change.set == 0 && change.cleared >= 1);
        CHECK(current_report.kind >= REPORT_ROW_PAIR && current_report.kind <= REPORT_BOX_PAIR);
        check_report(current_report);
    }
}

// The parts one by one: a stack or band strikes exactly when its result is above 0; a
// unit's scan returns exactly the number of flags it cleared.
void eliminate_in_parts() {
    for (int digit = 0; digit < 9; digit++) {
        for (int first = 0; first < 9; first += 3) {
            CandidateGrid before = candidates;
            const int stack = eliminate_in_stack(digit, first);
            Change change = change_since(before);
            CHECK(change.set == 0 && stack >= 0 && stack <= 12);
            CHECK((stack > 0) == (change.cleared > 0));

            before = candidates;
            const int band = eliminate_in_band(digit, first);
            change = change_since(before);
            CHECK(change.set == 0 && band >= 0 && band <= 12);
            CHECK((band > 0) == (change.cleared > 0));
        }
    }
    for (int unit = 0; unit < 27; unit++) {
        const CandidateGrid before = candidates;
        const int struck = eliminate_unit_pairs(plain::unit_cells(unit));
        const Change change = change_since(before);
        CHECK(change.set == 0 && struck == change.cleared);
    }
}

// Every operation of the model and the engine from the current position, which stays as
// it is, gives what the plain engine gives (plain_engine.h).
void compare_with_plain() {
    const Board start_board = board;
    const CandidateGrid start_grid = candidates;
    for (const OperationPair& operation : kModelOperations) {
        CHECK(same_outcome(run_from(start_board, start_grid, operation.engine),
                           run_from(start_board, start_grid, operation.plain)));
    }
    for (const OperationPair& operation : kEngineOperations) {
        CHECK(same_outcome(run_from(start_board, start_grid, operation.engine),
                           run_from(start_board, start_grid, operation.plain)));
    }
    for (int unit = 0; unit < 27; unit++) {
        const UnitCells cells = plain::unit_cells(unit);
        CHECK(same_outcome(run_from(start_board, start_grid,
                                    [&](int&, int&, int&) { return eliminate_unit_pairs(cells); }),
                           run_from(start_board, start_grid, [&](int&, int&, int&) {
                               return plain::eliminate_unit_pairs(cells);
                           })));
    }
    board = start_board;
    candidates = start_grid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = data;
    input_size = size;
    key_source = no_terminal;
    output_sink = discard;

    load_position();
    compare_with_plain();
    eliminate_in_parts();

    load_position();
    eliminate_until_stuck();

    load_position();
    narrate();
    compare_with_plain();  // where the narration ended: solved, or stuck after eliminations
    // The final views, as the narration prints them, on whatever the run left.
    show_board();
    show_candidates();
    return 0;
}
