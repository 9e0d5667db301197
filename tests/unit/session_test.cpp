// Sessions and engines side by side: each works on its own position, so rating a puzzle
// in the middle of a narration leaves the narration as it would have been.
#include "console/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/narration.h"
#include "console/reports.h"
#include "engine/hint_search.h"
#include "rating/rating.h"
#include "sjis.h"

namespace {

Board puzzle_from_file(const std::string& name) {
    std::ifstream file(std::string(PUZZLES_DIR) + "/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Board board;
    int cell = 0;
    for (const char c : bytes) {
        if (c >= '0' && c <= '9' && cell < 81) board.cells[cell++] = static_cast<int8_t>(c - '1');
    }
    EXPECT_EQ(cell, 81) << name;
    return board;
}

// The narration's last key ends it here instead of ending the process.
struct NarrationEnded {};

std::string narrated;
int texts_printed = 0;
bool rate_after_each_text = false;
Board other_puzzle;
Rating other_alone;

bool same_rating(const Rating& a, const Rating& b) {
    return a.finished == b.finished && a.valid == b.valid && a.hints == b.hints &&
           a.advanced == b.advanced && a.box_line == b.box_line &&
           a.hidden_pairs == b.hidden_pairs && a.empty_left == b.empty_left &&
           a.solutions == b.solutions;
}

// "A" at the first pause, so the only other read is the last key; the output kept, and a
// puzzle rated after each text when asked.
int keys_read = 0;
struct AutomaticRun final : KeySource, OutputSink {
    int next_key() override {
        if (keys_read++ == 0) return 'A';
        throw NarrationEnded{};
    }

    void write(const char* bytes, std::size_t length) override {
        narrated.append(bytes, length);
        texts_printed++;
        if (!rate_after_each_text) return;
        Rating rating;
        rate_puzzle(other_puzzle, rating);
        EXPECT_TRUE(same_rating(rating, other_alone)) << "after text " << texts_printed;
    }
};

// The whole narration of `givens` in automatic mode, on a session of its own, told to
// `observer` hint by hint when one is given.
std::string narrate(const Board& givens, decltype(Session::hint_observer) observer = nullptr) {
    narrated.clear();
    texts_printed = 0;
    keys_read = 0;
    Session session;
    ConsoleDialogue dialogue(session);
    AutomaticRun run;
    session.hint_dialogue = &dialogue;
    session.key_source = &run;
    session.output_sink = &run;
    session.hint_observer = observer;
    session.board = givens;
    derive_candidates(session);
    try {
        narrate_hints(session);
    } catch (const NarrationEnded&) {
    }
    return narrated;
}

TEST(SessionsSideBySide, RatingDuringANarrationLeavesItsOutputUnchanged) {
    // A narration with both eliminations, and a rating whose own board fills differently.
    const Board narrated_puzzle = puzzle_from_file("mixed_eliminations.txt");
    other_puzzle = puzzle_from_file("box_line.txt");
    rate_puzzle(other_puzzle, other_alone);
    ASSERT_TRUE(other_alone.finished);

    rate_after_each_text = false;
    const std::string alone = narrate(narrated_puzzle);
    rate_after_each_text = true;
    const std::string with_ratings = narrate(narrated_puzzle);

    EXPECT_NE(alone.find(sjis("＜＜上級問題です＞＞")), std::string::npos);
    EXPECT_NE(alone.find(sjis("＜＜数独パズル完成です＞＞")), std::string::npos);
    EXPECT_GT(texts_printed, 100);
    EXPECT_EQ(with_ratings, alone);
}

TEST(SessionsSideBySide, EnginesKeepTheirOwnPositions) {
    Engine first;
    Engine second;
    first.board = puzzle_from_file("singles.txt");
    second.board = puzzle_from_file("box_line.txt");
    derive_candidates(first);
    derive_candidates(second);
    const Engine second_before = second;
    int row = 0;
    int column = 0;
    int digit = 0;
    ASSERT_GT(find_hint(first, row, column, digit), 0);
    place_digit(first, row, column, digit);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.board.cells), 81),
              std::string(reinterpret_cast<const char*>(second_before.board.cells), 81));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.candidates.flags), 729),
              std::string(reinterpret_cast<const char*>(second_before.candidates.flags), 729));
}

// Where each stage was told to the observer: the output so far, and the stage.
struct ToldStage {
    std::size_t output_length;
    HintStage stage;
};
std::vector<ToldStage> told_stages;

void note_stage(Session&, const HintStage& stage) {
    told_stages.push_back({narrated.size(), stage});
}

// The text a stage prints (counted from 1), or the ending's closing text.
std::string stage_text(const HintStage& told) {
    const std::string r = std::to_string(told.row + 1);
    const std::string c = std::to_string(told.column + 1);
    const std::string d = std::to_string(told.digit + 1);
    const std::string box = "(" + std::to_string(box_start(told.row) + 1) + "," +
                            std::to_string(box_start(told.column) + 1) + ")";
    const std::string cell = "(" + r + "," + c + ")";
    if (told.kind == HINT_SOLVED) return sjis("\n\n ＜＜数独パズル完成です＞＞");
    if (told.kind == HINT_NONE) return sjis("\n\n 私も何処に置いたらよいのかわからないので");
    const bool only_value = told.kind == HINT_ONLY_VALUE;
    if (told.stage == 2) {
        return sjis(only_value ? "\n縦" + c + "列目に注目してください"
                               : "\n数" + d + "に注目してください");
    }
    switch (told.kind) {
        case HINT_COLUMN_SINGLE:
            return sjis(told.stage == 1 ? "\n\n縦" + c + "列目に注目してください"
                                        : "\n縦" + c + "列目では、" + cell + "以外では" + d +
                                              "を入れられる場所がありません");
        case HINT_BOX_SINGLE:
            return sjis(told.stage == 1 ? "\n\n小領域" + box + "に注目してください"
                                        : "\n小領域内の" + cell + "以外では" + d +
                                              "を入れられる場所がありません");
        case HINT_ROW_SINGLE:
            return sjis(told.stage == 1 ? "\n\n横" + r + "行目に注目してください"
                                        : "\n横" + r + "行目では、" + cell + "以外では" + d +
                                              "を入れられる場所がありません");
        default:  // the only-value hint, which names its row first
            return sjis(told.stage == 1 ? "\n\n横" + r + "行目に注目してください"
                                        : "\n" + cell + "には、" + d + "以外の値を入れられません");
    }
}

TEST(HintObserver, IsToldEachStageRightBeforeItsText) {
    rate_after_each_text = false;
    for (const char* name : {"singles.txt", "mixed_eliminations.txt", "give_up.txt"}) {
        const Board givens = puzzle_from_file(name);
        told_stages.clear();
        const std::string observed = narrate(givens, note_stage);
        EXPECT_EQ(observed, narrate(givens)) << name << ": the observer changed the narration";
        Rating rating;
        rate_narration(givens, rating);
        // Three stages a hint, then the ending.
        ASSERT_EQ(static_cast<int>(told_stages.size()), rating.hints * 3 + 1) << name;
        for (std::size_t i = 0; i < told_stages.size(); i++) {
            const HintStage& told = told_stages[i].stage;
            const bool ending = i + 1 == told_stages.size();
            EXPECT_EQ(told.stage, ending ? 0 : static_cast<int>(i % 3) + 1) << name << " " << i;
            EXPECT_EQ(told.kind == HINT_SOLVED || told.kind == HINT_NONE, ending)
                << name << " " << i;
            if (i % 3 != 0 && !ending) {
                const HintStage& first = told_stages[i - i % 3].stage;
                EXPECT_TRUE(told.kind == first.kind && told.row == first.row &&
                            told.column == first.column && told.digit == first.digit)
                    << name << ": stage " << told.stage << " of another hint";
            }
            const std::string text = stage_text(told);
            EXPECT_EQ(observed.compare(told_stages[i].output_length, text.size(), text), 0)
                << name << ": stage " << told.stage << " of (" << told.row + 1 << ","
                << told.column + 1 << ") kind " << told.kind << " told before other text";
        }
    }
    EXPECT_EQ(told_stages.back().stage.kind, HINT_NONE);  // give_up.txt ends so
}

// One turn of the narration is the whole narration's start, up to the first placement (or
// to the closing text), with the same pauses, and places nothing.
int pauses = 0;
struct CountedPauses final : KeySource, OutputSink {
    int next_key() override {
        pauses++;
        return ' ';
    }

    void write(const char* bytes, std::size_t length) override { narrated.append(bytes, length); }
};

TEST(NarrateNextHint, IsTheNarrationUpToItsFirstPlacement) {
    rate_after_each_text = false;
    for (const char* name : {"singles.txt", "box_line.txt", "hidden_pair.txt", "give_up.txt",
                             "box_pair_give_up.txt"}) {
        const Board givens = puzzle_from_file(name);
        const std::string whole = narrate(givens);
        narrated.clear();
        pauses = 0;
        Session session;
        ConsoleDialogue dialogue(session);
        CountedPauses run;
        session.hint_dialogue = &dialogue;
        session.key_source = &run;
        session.output_sink = &run;
        session.board = givens;
        derive_candidates(session);
        const HintKind kind = narrate_next_hint(session);
        const std::string one = narrated;
        ASSERT_FALSE(one.empty()) << name;
        EXPECT_EQ(whole.compare(0, one.size(), one), 0) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(session.board.cells), 81),
                  std::string(reinterpret_cast<const char*>(givens.cells), 81))
            << name;
        const std::string placement_or_ending = whole.substr(one.size());
        if (kind == HINT_NONE) {
            EXPECT_EQ(placement_or_ending.rfind(sjis("\n現在の局面は以下のとおりです\n"), 0), 0u)
                << name;
        } else {
            ASSERT_GT(kind, 0) << name;
            // The next turn's text starts a line of its own, and three stages had a pause
            // before each, the search's own pauses besides.
            EXPECT_EQ(placement_or_ending.rfind("\n", 0), 0u) << name;
            EXPECT_GE(pauses, 3) << name;
        }
    }
}

}  // namespace
