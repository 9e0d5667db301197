// The engine's record of what each elimination struck, held against the grid itself, and
// the answer key drawn from it: on every puzzle of the repository and a generated set,
// each step's record holds exactly the candidates that went, each confinement and each
// pair of twins with its own strikes, and every struck cell lies in the area the sheet
// shades.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board_text.h"
#include "collection/puzzle_source.h"
#include "engine/hint_search.h"
#include "gen/generator.h"
#include "sheet/sheet_puzzle.h"

namespace {

void keep_puzzle(void* context, uint64_t, const Board& cells) {
    static_cast<std::vector<Board>*>(context)->push_back(cells);
}
void skip_count(void*, uint64_t, int) {}
void skip_bad_row(void*, uint64_t, int, bool) {}
void skip_unlisted(void*, uint64_t, uint64_t, uint64_t) {}
void skip_coach_reading(void*) {}
void skip_bytes(void*, uint64_t) {}

std::vector<Board> puzzles_in(const std::string& path) {
    std::vector<Board> puzzles;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return puzzles;
    const SourceSink sink = {&puzzles,     keep_puzzle,   skip_count,         skip_count,
                             skip_bad_row, skip_unlisted, skip_coach_reading, skip_bytes};
    PuzzleReader reader;
    EXPECT_EQ(read_puzzle_source(reader, file, sink), 0) << path;
    std::fclose(file);
    return puzzles;
}

const char* const PUZZLE_FILES[] = {
    PUZZLES_DIR "/benchmark.txt",
    PUZZLES_DIR "/box_line.txt",
    PUZZLES_DIR "/box_pair_give_up.txt",
    PUZZLES_DIR "/give_up.txt",
    PUZZLES_DIR "/hidden_pair.txt",
    PUZZLES_DIR "/mixed_eliminations.txt",
    PUZZLES_DIR "/singles.txt",
    PUZZLES_DIR "/two_fives.txt",
    BENCH_DATA_DIR "/clue17.txt",
    BENCH_DATA_DIR "/generated_half_turn.txt",
    BENCH_DATA_DIR "/generated_no_symmetry.txt",
    BENCH_DATA_DIR "/hardest_1905.txt",
    BENCH_DATA_DIR "/qqwing_expert.txt",
    BENCH_DATA_DIR "/unsolvable_small.txt",
    TEST_DATA_DIR "/soundness_puzzles.txt",
};

// Box-line and twins puzzles from the generator, as a teacher would make them.
std::vector<Board> generated_puzzles() {
    std::vector<Board> puzzles;
    RandomSource random;
    seed_random_source(random, 29);
    for (const Needs needs : {NEEDS_BOX_LINE, NEEDS_HIDDEN_PAIRS}) {
        for (int found = 0; found < 40;) {
            Board puzzle;
            if (!try_puzzle(needs, SYMMETRY_HALF_TURN, 0, random, puzzle)) continue;
            puzzles.push_back(puzzle);
            found++;
        }
    }
    return puzzles;
}

const std::vector<Board>& every_puzzle() {
    static const std::vector<Board> puzzles = [] {
        std::vector<Board> all = generated_puzzles();
        for (const char* path : PUZZLE_FILES) {
            const std::vector<Board> more = puzzles_in(path);
            EXPECT_FALSE(more.empty()) << path;
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }();
    return puzzles;
}

// A narration that checks each report against the grid: the candidates as the last
// step left them, and what went wrong, if anything.
struct CheckingEngine : Engine {
    CandidateGrid before;
    int steps;
    std::vector<std::string> faults;
};

CheckingEngine& checking(Engine& engine) {
    return static_cast<CheckingEngine&>(engine);
}

void take_snapshot(Engine& engine) {
    checking(engine).before = engine.candidates;
}

bool in_unit(const EliminationReport& report, int cell) {
    const int row = cell / 9;
    const int column = cell % 9;
    switch (report.kind) {
        case REPORT_ROW_PAIR:
            return row == report.index_a;
        case REPORT_COLUMN_PAIR:
            return column == report.index_b;
        default:
            return row / 3 * 3 == report.index_a && column / 3 * 3 == report.index_b;
    }
}

bool in_line(const Confinement& confinement, bool stack, int cell) {
    return (stack ? cell % 9 : cell / 9) == confinement.line;
}

bool in_box(const Confinement& confinement, int cell) {
    return cell / 27 * 3 + cell % 9 / 3 == confinement.box;
}

// Each confinement strikes the report's digit from its line outside its box, or from its
// box off its line, and together they strike exactly what the record says went.
void check_confinements(const EliminationReport& report, const StrikeRecord& record,
                        std::vector<std::string>& faults) {
    const bool stack = report.kind == REPORT_COLUMNS;
    uint16_t lost[81] = {};
    for (int k = 0; k < record.confinement_count; k++) {
        const Confinement& confinement = record.confinements[k];
        if (confinement.struck_count == 0) faults.push_back("a confinement that struck nothing");
        for (int n = 0; n < confinement.struck_count; n++) {
            const int cell = confinement.struck_cells[n];
            if (in_line(confinement, stack, cell) == in_box(confinement, cell))
                faults.push_back("a confinement struck outside its line and box");
            lost[cell] = static_cast<uint16_t>(lost[cell] | 1u << report.digit_a);
        }
    }
    for (int cell = 0; cell < 81; cell++) {
        if (lost[cell] != record.lost[cell])
            faults.push_back("the confinements' strikes differ from the record's");
    }
}

// Each pair stands in the reported unit, strikes only digits other than its own from its own
// two cells, and leaves them holding its two digits alone.
void check_pairs(const EliminationReport& report, const Engine& engine,
                 std::vector<std::string>& faults) {
    const StrikeRecord& record = engine.current_strikes;
    uint16_t lost[81] = {};
    for (int k = 0; k < record.pair_count; k++) {
        const TwinPair& pair = record.pairs[k];
        const unsigned digits = 1u << pair.digits[0] | 1u << pair.digits[1];
        if (pair.digits[0] >= pair.digits[1]) faults.push_back("the pair's digits out of order");
        if ((pair.lost[0] | pair.lost[1]) == 0) faults.push_back("a pair that struck nothing");
        for (int n = 0; n < 2; n++) {
            const int cell = pair.cells[n];
            if (!in_unit(report, cell)) faults.push_back("a pair's cell outside its unit");
            if ((pair.lost[n] & digits) != 0) faults.push_back("a pair struck its own digit");
            unsigned left = 0;
            for (int digit = 0; digit < 9; digit++)
                left |= static_cast<unsigned>(engine.candidates.flags[cell * 9 + digit]) << digit;
            if (left != digits) faults.push_back("a pair's cell holds more than the pair");
            lost[cell] = static_cast<uint16_t>(lost[cell] | pair.lost[n]);
        }
    }
    for (int cell = 0; cell < 81; cell++) {
        if (lost[cell] != record.lost[cell])
            faults.push_back("the pairs' strikes differ from the record's");
    }
}

void check_step(Engine& engine, const EliminationReport& report) {
    CheckingEngine& checked = checking(engine);
    const StrikeRecord& record = engine.current_strikes;
    checked.steps++;
    int flags_lost = 0;
    FirstElimination first;
    keep_elimination(engine, report, first);
    SheetStep step;
    mark_step(first, step);
    for (int cell = 0; cell < 81; cell++) {
        unsigned lost_here = 0;
        for (int digit = 0; digit < 9; digit++) {
            const int went =
                checked.before.flags[cell * 9 + digit] - engine.candidates.flags[cell * 9 + digit];
            lost_here |= static_cast<unsigned>(went) << digit;
            flags_lost += went;
        }
        const std::string where = "report kind " + std::to_string(report.kind) + ", cell " +
                                  std::to_string(cell / 9 + 1) + "," + std::to_string(cell % 9 + 1);
        if (lost_here != record.lost[cell]) checked.faults.push_back(where + ": lost digits");
        if (record.lost[cell] != 0 && !step.area[cell])
            checked.faults.push_back(where + ": not shaded");
    }
    if (flags_lost != record.flags_struck) checked.faults.push_back("count of flags struck");
    if (report.kind == REPORT_COLUMNS || report.kind == REPORT_ROWS) {
        if (record.pair_count != 0) checked.faults.push_back("pairs in a box-line step");
        check_confinements(report, record, checked.faults);
    } else {
        if (record.confinement_count != 0) checked.faults.push_back("confinements in twins");
        check_pairs(report, engine, checked.faults);
    }
    checked.before = engine.candidates;
}

const HintDialogue checking_dialogue = {take_snapshot, stay_silent, check_step};

// The pause comes first in each search that gets past the singles; only placements
// change the grid between searches.
void place_quietly(Engine&, HintKind, int, int, int) {}

TEST(StrikeRecord, EveryStepOfEveryNarrationRecordsExactlyTheCellsItStruck) {
    int steps = 0;
    for (const Board& givens : every_puzzle()) {
        CheckingEngine engine;
        engine.hint_dialogue = &checking_dialogue;
        engine.steps = 0;
        engine.board = givens;
        derive_candidates(engine);
        follow_hints(engine, place_quietly);
        ASSERT_TRUE(engine.faults.empty()) << engine.faults.front();
        steps += engine.steps;
    }
    EXPECT_GT(steps, 10000);
}

TEST(StrikeRecord, TheAnswerKeyShadesEveryStruckCell) {
    int steps = 0;
    int both = 0;
    for (const Board& givens : every_puzzle()) {
        static SheetPuzzle puzzle;
        prepare_sheet_puzzle(1, givens, puzzle);
        for (int k = 0; k < puzzle.step_count; k++) {
            const SheetStep& step = puzzle.steps[k];
            int struck = 0;
            for (int cell = 0; cell < 81; cell++) {
                const bool lost = step.strikes.lost[cell] != 0;
                struck += lost;
                ASSERT_TRUE(!lost || step.area[cell]) << "cell " << cell;
            }
            EXPECT_GT(struck, 0);
            steps++;
        }
        both += puzzle.needs == SHEET_BOX_LINE_AND_TWINS;
    }
    EXPECT_GT(steps, 1000);
    EXPECT_GT(both, 0);
}

// Column 4 holds two pairs that strike; the report names the last the scan met, and the
// record keeps each pair with its own cells and strikes.
TEST(StrikeRecord, KeepsEachPairOfAUnitApart) {
    std::string digits =
        ".................1..2..3.4......5........67.214......8....8......6...3..5...1..9.";
    for (char& c : digits) c = c == '.' ? '0' : c;
    static SheetPuzzle puzzle;
    prepare_sheet_puzzle(1, board_of(digits), puzzle);
    const SheetStep* twins = nullptr;
    for (int k = 0; k < puzzle.step_count; k++) {
        if (puzzle.steps[k].report.kind == REPORT_COLUMN_PAIR) twins = &puzzle.steps[k];
    }
    ASSERT_NE(twins, nullptr);
    EXPECT_EQ(twins->report.index_b, 3);
    const StrikeRecord& record = twins->strikes;
    ASSERT_EQ(record.pair_count, 2);
    EXPECT_EQ(record.pairs[0].cells[0], 6 * 9 + 3);
    EXPECT_EQ(record.pairs[0].cells[1], 8 * 9 + 3);
    EXPECT_EQ(record.pairs[1].cells[0], 0 * 9 + 3);
    EXPECT_EQ(record.pairs[1].cells[1], 1 * 9 + 3);
    // The report's digits are the last pair's: 4 and 9.
    EXPECT_EQ(record.pairs[1].digits[0], twins->report.digit_a);
    EXPECT_EQ(record.pairs[1].digits[1], twins->report.digit_b);
    for (int k = 0; k < record.pair_count; k++) {
        const TwinPair& pair = record.pairs[k];
        for (int n = 0; n < 2; n++) EXPECT_EQ(record.lost[pair.cells[n]], pair.lost[n]);
    }
}

}  // namespace
