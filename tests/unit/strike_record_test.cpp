// The engine's record of what each elimination struck, held against the grid itself, and
// the answer key drawn from it: on every puzzle of the repository and a generated set,
// each step's struck cells are exactly the cells that lost a candidate, and every one of
// them lies in the area the sheet shades.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

void check_step(Engine& engine, const EliminationReport& report) {
    CheckingEngine& checked = checking(engine);
    const StrikeRecord& record = engine.current_strikes;
    checked.steps++;
    int flags_lost = 0;
    SheetStep step;
    mark_step({report, record}, step);
    for (int cell = 0; cell < 81; cell++) {
        int lost_here = 0;
        for (int digit = 0; digit < 9; digit++)
            lost_here +=
                checked.before.flags[cell * 9 + digit] - engine.candidates.flags[cell * 9 + digit];
        flags_lost += lost_here;
        const std::string where = "report kind " + std::to_string(report.kind) + ", cell " +
                                  std::to_string(cell / 9 + 1) + "," + std::to_string(cell % 9 + 1);
        if ((lost_here > 0) != record.struck[cell]) checked.faults.push_back(where + ": struck?");
        if (record.struck[cell] && !step.area[cell])
            checked.faults.push_back(where + ": not shaded");
    }
    if (flags_lost != record.flags_struck) checked.faults.push_back("count of flags struck");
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
                struck += step.strikes.struck[cell];
                ASSERT_TRUE(!step.strikes.struck[cell] || step.area[cell]) << "cell " << cell;
            }
            EXPECT_GT(struck, 0);
            steps++;
        }
        both += puzzle.needs == SHEET_BOX_LINE_AND_TWINS;
    }
    EXPECT_GT(steps, 1000);
    EXPECT_GT(both, 0);
}

}  // namespace
