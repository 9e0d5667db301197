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

// Where each hint was told to the observer: the output so far, and the hint.
struct ToldHint {
    std::size_t output_length;
    HintKind kind;
    int row;
    int column;
};
std::vector<ToldHint> told_hints;

void note_hint(Session&, HintKind kind, int row, int column, int) {
    told_hints.push_back({narrated.size(), kind, row, column});
}

// The first text of a hint, which names its unit (counted from 1).
std::string first_text(const ToldHint& hint) {
    const int r = hint.row + 1;
    const int c = hint.column + 1;
    switch (hint.kind) {
        case HINT_COLUMN_SINGLE:
            return sjis("\n\n縦" + std::to_string(c) + "列目に注目してください");
        case HINT_BOX_SINGLE:
            return sjis("\n\n小領域(" + std::to_string(box_start(hint.row) + 1) + "," +
                        std::to_string(box_start(hint.column) + 1) + ")に注目してください");
        default:  // a row single, and the only-value hint, which names its row first
            return sjis("\n\n横" + std::to_string(r) + "行目に注目してください");
    }
}

TEST(HintObserver, IsToldEachHintRightBeforeItsNarration) {
    rate_after_each_text = false;
    for (const char* name : {"singles.txt", "mixed_eliminations.txt", "give_up.txt"}) {
        const Board givens = puzzle_from_file(name);
        told_hints.clear();
        const std::string observed = narrate(givens, note_hint);
        EXPECT_EQ(observed, narrate(givens)) << name << ": the observer changed the narration";
        Rating rating;
        rate_narration(givens, rating);
        ASSERT_EQ(static_cast<int>(told_hints.size()), rating.hints) << name;
        for (const ToldHint& hint : told_hints) {
            const std::string text = first_text(hint);
            EXPECT_EQ(observed.compare(hint.output_length, text.size(), text), 0)
                << name << ": told (" << hint.row + 1 << "," << hint.column + 1 << ") kind "
                << hint.kind << " before other text";
        }
    }
}

}  // namespace
