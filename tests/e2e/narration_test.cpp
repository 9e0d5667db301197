// The narration driven by keys typed into a real terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/hint_search.h"
#include "model/puzzle.h"
#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"

namespace {

const std::string BANNER = sjis(
    "\nマスメクリv-1.0 "
    "(2008-4-16)\n（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n");
const std::string SOLVED = sjis("\n\n ＜＜数独パズル完成です＞＞");
const std::string GIVE_UP =
    sjis("\n\n 私も何処に置いたらよいのかわからないのでヒントが出せません。ごめんなさい");
const std::string POSITION = sjis("\n現在の局面は以下のとおりです\n");
const std::string ADVANCED = sjis("\n\n＜＜上級問題です＞＞");
const std::string CANDIDATE_HEADING = sjis("\n<<<入る可能性のある数字の一覧表>>>");

const std::string SOLVED_GRID =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

std::string board_view(const std::string& digits) {
    std::string view;
    for (int row = 0; row < 9; row++) {
        if (row % 3 == 0) view += "\n";
        for (int column = 0; column < 9; column++) {
            if (column % 3 == 0) view += " ";
            view += std::string(" ") + digits[row * 9 + column];
        }
        view += "\n";
    }
    return view;
}

std::string puzzle_path(const std::string& name) {
    return std::string(PUZZLES_DIR) + "/" + name;
}

// One run in a terminal with the C locale, so the screen gets the Shift_JIS bytes as they are.
class Terminal {
  public:
    explicit Terminal(const std::string& puzzle) : run_({puzzle}, {"LC_ALL=C"}) {}

    // Waits for `text` to come next, then checks that the program waits right after it.
    void expect_pause_after(const std::string& text) {
        ASSERT_TRUE(run_.wait_for(as_sent(text), seen_))
            << "never saw: " << utf8(text) << "\ngot:\n"
            << utf8(new_output());
        run_.settle(150);
        EXPECT_EQ(new_output(), text) << "expected a pause right after this text";
        seen_ = run_.output().size();
    }
    // Waits for output that starts with `prefix` and goes on to a pause; returns all of it.
    std::string read_to_pause(const std::string& prefix) {
        EXPECT_TRUE(run_.wait_for(as_sent(prefix), seen_)) << "never saw: " << utf8(prefix);
        run_.settle(150);
        const std::string text = new_output();
        seen_ = run_.output().size();
        return text;
    }
    void press(const std::string& keys) { run_.type(keys); }
    std::string screen() const { return normalize_newlines(run_.output()); }
    int exit_status() { return run_.wait_exit(); }
    bool still_running() { return run_.wait_exit(100) == -1; }

  private:
    std::string new_output() const { return normalize_newlines(run_.output().substr(seen_)); }

    TerminalRun run_;
    std::size_t seen_ = 0;  // raw bytes of output already checked
};

const std::string INITIAL_STATE = sjis("初期状態");
const std::size_t BOARD_VIEW_SIZE = 3 * (1 + 3 * 22);  // three blocks of a gap and three rows

std::string start_up(const std::string& digits) {
    return BANNER + INITIAL_STATE + board_view(digits);
}

// A run of the same puzzle without a terminal: the texts the terminal must show, in order.
struct PlainRun {
    explicit PlainRun(const std::string& path) : whole(run_without_terminal({path}).output) {}

    // The initial board view ends where the first turn's texts begin.
    std::size_t board_start() const { return whole.find(INITIAL_STATE) + INITIAL_STATE.size(); }
    std::size_t turn_one() const { return board_start() + BOARD_VIEW_SIZE; }
    std::string initial_board() const { return whole.substr(board_start(), BOARD_VIEW_SIZE); }
    // The text that starts at `start` (with its leading line feeds) runs to the next line feed.
    std::string text_at(std::size_t start) const {
        const std::size_t body = whole.find_first_not_of('\n', start);
        return whole.substr(start, whole.find('\n', body) - start);
    }

    std::string whole;
};

TEST(NarrationKeys, CompletePuzzlePausesOnceThenWaitsForAnyFinalKey) {
    Terminal terminal(write_temp_file("complete.txt", SOLVED_GRID));
    terminal.expect_pause_after(start_up(SOLVED_GRID));
    terminal.press(" ");
    terminal.expect_pause_after(SOLVED + POSITION + board_view(SOLVED_GRID));
    terminal.press("q");  // the final key is not looked at: even "q" ends with status 1
    EXPECT_EQ(terminal.exit_status(), 1);
}

// Down sends 0 and then 80: the 0 ends the last pause, and the final key read takes the
// 80 at once instead of waiting.
TEST(NarrationKeys, FinalKeyReadTakesTheSecondCodeOfAnArrowAtOnce) {
    Terminal terminal(write_temp_file("complete.txt", SOLVED_GRID));
    terminal.expect_pause_after(start_up(SOLVED_GRID));
    terminal.press("\x1b[B");
    EXPECT_EQ(terminal.exit_status(), 1);
    EXPECT_EQ(terminal.screen(),
              start_up(SOLVED_GRID) + SOLVED + POSITION + board_view(SOLVED_GRID));
}

TEST(NarrationKeys, NothingToSayPausesAnnouncesPausesAndGivesUp) {
    const std::string empty(81, '0');
    Terminal terminal(write_temp_file("empty.txt", empty));
    terminal.expect_pause_after(start_up(empty));
    terminal.press(" ");
    terminal.expect_pause_after(ADVANCED);
    terminal.press(" ");
    terminal.expect_pause_after(GIVE_UP + POSITION + board_view(empty));
    terminal.press(" ");
    EXPECT_EQ(terminal.exit_status(), 1);
}

// The board, as a puzzle file, at the first hint of `puzzle` that needs an elimination.
std::string first_advanced_position(const std::string& puzzle) {
    const std::string bytes = read_file(puzzle);
    Engine engine;
    int cell = 0;
    for (char c : bytes) {
        if (c >= '0' && c <= '9' && cell < 81)
            engine.board.cells[cell++] = static_cast<int8_t>(c - '1');
    }
    derive_candidates(engine);
    for (;;) {
        int row = 0, column = 0, digit = 0;
        const HintKind kind = find_single(engine, row, column, digit);
        if (kind == HINT_NONE) break;
        place_digit(engine, row, column, digit);
    }
    std::string digits;
    for (int8_t value : engine.board.cells) digits += static_cast<char>('1' + value);
    return digits;
}

TEST(NarrationKeys, EachReportPausesAndTheTurnPausesAgainBeforeStageOne) {
    const std::string position = first_advanced_position(puzzle_path("box_line.txt"));
    const std::string path = write_temp_file("advanced.txt", position);

    // The same run without a terminal gives the texts; the terminal must pause between them.
    const PlainRun plain(path);
    const std::string& whole = plain.whole;
    const std::size_t reports_start = whole.find(ADVANCED) + ADVANCED.size();
    const std::size_t stage_one_start = whole.find("\n\n", reports_start);
    ASSERT_NE(stage_one_start, std::string::npos);
    const std::string reports = whole.substr(reports_start, stage_one_start - reports_start);
    ASSERT_EQ(reports[0], '\n');

    Terminal terminal(path);
    terminal.expect_pause_after(start_up(position));
    // The announcement runs straight into the first report; each report then pauses.
    for (std::size_t begin = 0; begin < reports.size();) {
        const std::size_t end = std::min(reports.find('\n', begin + 1), reports.size());
        terminal.press(" ");
        terminal.expect_pause_after((begin == 0 ? ADVANCED : "") +
                                    reports.substr(begin, end - begin));
        begin = end;
    }
    terminal.press(" ");
    terminal.expect_pause_after("");  // the turn's own pause, with nothing between
    terminal.press(" ");
    terminal.expect_pause_after(plain.text_at(stage_one_start));
}

// "A" at the first pause: no more pauses, the same text as without a terminal, but the
// final key is still awaited.
TEST(NarrationKeys, AutomaticAnsweringRunsToTheEndAndStillWaitsForTheFinalKey) {
    const std::string path = puzzle_path("box_line.txt");
    const PlainRun plain(path);

    Terminal terminal(path);
    terminal.expect_pause_after(plain.whole.substr(0, plain.turn_one()));
    terminal.press("A");
    terminal.expect_pause_after(plain.whole.substr(plain.turn_one()));
    EXPECT_TRUE(terminal.still_running());
    terminal.press("b");
    EXPECT_EQ(terminal.exit_status(), 1);
    EXPECT_EQ(terminal.screen(), plain.whole);
}

// "q" between stage 1 and stage 2 ends at once; the board shown just before still has the
// cell empty.
TEST(NarrationKeys, QuitBetweenStagesLeavesTheCellEmpty) {
    const std::string path = puzzle_path("singles.txt");
    const PlainRun plain(path);
    const std::string stage_one = plain.text_at(plain.turn_one());

    Terminal terminal(path);
    terminal.expect_pause_after(plain.whole.substr(0, plain.turn_one()));
    terminal.press(" ");
    terminal.expect_pause_after(stage_one);
    terminal.press("b");
    terminal.expect_pause_after(plain.initial_board());
    terminal.press("q");
    EXPECT_EQ(terminal.exit_status(), 0);
}

// "B" and "h" at the pause before stage 3 print the views between the two stage texts.
TEST(NarrationKeys, ViewsMidHintAppearBetweenStageTexts) {
    const std::string path = puzzle_path("singles.txt");
    const PlainRun plain(path);
    const std::string stage_one = plain.text_at(plain.turn_one());
    const std::string stage_two = plain.text_at(plain.turn_one() + stage_one.size());
    const std::string stage_three =
        plain.text_at(plain.turn_one() + stage_one.size() + stage_two.size());

    Terminal terminal(path);
    terminal.expect_pause_after(plain.whole.substr(0, plain.turn_one()));
    terminal.press(" ");
    terminal.expect_pause_after(stage_one);
    terminal.press(" ");
    terminal.expect_pause_after(stage_two);
    terminal.press("B");
    terminal.expect_pause_after(plain.initial_board());
    terminal.press("h");
    const std::string table = terminal.read_to_pause(CANDIDATE_HEADING);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + 9 + 3);  // heading, rows, gaps
    terminal.press(" ");
    terminal.expect_pause_after(stage_three);
}

}  // namespace
