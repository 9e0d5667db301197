// masumekuri-rate with a person at the terminal: puzzles typed in are rated as each is
// complete, one Ctrl+D at the start of a line ends the input as it does for cat, and the
// progress line keeps off a terminal that shows the rows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty_session.h"
#include "rate_samples.h"

namespace {

const std::string CTRL_D = "\x04";

TerminalSetup rater_setup() {
    TerminalSetup setup;
    setup.program = RATE_BINARY;
    setup.reads_lines = true;
    return setup;
}

// A row's start: the source, the line and the puzzle.
std::string row_start(int line, const std::string& puzzle) {
    return "-," + std::to_string(line) + "," + puzzle + ",";
}

TEST(RateTerminal, EachTypedPuzzleIsRatedAtOnceAndOneCtrlDEnds) {
    TerminalRun run({}, {"LC_ALL=C"}, rater_setup());
    ASSERT_TRUE(run.wait_for(as_sent(HEADER)));
    // A line of 81 cells, then a grid typed row by row: each row of the CSV shows while
    // the rater still waits for more.
    run.type(A + "\n");
    ASSERT_TRUE(run.wait_for(row_start(1, A)));
    for (int row = 0; row < 9; row++) run.type(B.substr(row * 9, 9) + "\n");
    ASSERT_TRUE(run.wait_for(row_start(2, B)));
    run.settle();
    EXPECT_EQ(run.wait_exit(100), -1) << "still reading";

    const std::size_t before_end = run.output().size();
    run.type(CTRL_D);
    EXPECT_EQ(run.wait_exit(3000), 0) << "one Ctrl+D at the start of a line ends the input";
    EXPECT_NE(run.output().find("masumekuri-rate: 2 puzzles rated: ", before_end),
              std::string::npos)
        << run.output().substr(before_end);
}

// A Ctrl+D within a line hands over what is typed so far, as it does for cat; a second
// one ends the input.
TEST(RateTerminal, CtrlDWithinALineTakesTwo) {
    TerminalRun run({}, {"LC_ALL=C"}, rater_setup());
    ASSERT_TRUE(run.wait_for(as_sent(HEADER)));
    run.type(A + CTRL_D);
    ASSERT_TRUE(run.wait_for(A));  // the echo
    run.settle();
    EXPECT_EQ(run.wait_exit(100), -1);
    run.type(CTRL_D);
    EXPECT_EQ(run.wait_exit(3000), 0);
    EXPECT_NE(run.output().find(row_start(1, A)), std::string::npos) << run.output();
}

// Rows and the progress line on one terminal would mix: the line is drawn only when the
// rows go elsewhere. The run lasts over a second, after which a read draws the line.
TEST(RateTerminal, NoProgressLineAmongRowsOnOneTerminal) {
    for (const bool rows_to_pipe : {false, true}) {
        SCOPED_TRACE(rows_to_pipe ? "rows to a pipe" : "rows on the terminal");
        TerminalSetup setup = rater_setup();
        setup.output_to_pipe = rows_to_pipe;
        TerminalRun run({}, {"LC_ALL=C"}, setup);
        run.type(A + "\n");
        ASSERT_TRUE(run.wait_for(A));  // the echo
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        run.type(B + "\n");
        ASSERT_TRUE(run.wait_for(B));
        run.settle();
        run.type(CTRL_D);
        EXPECT_EQ(run.wait_exit(3000), 0);
        const std::string& rows = rows_to_pipe ? run.piped() : run.output();
        EXPECT_NE(rows.find(row_start(2, B)), std::string::npos) << rows;
        const bool drawn = run.output().find("\rmasumekuri-rate: 2 puzzles, ") != std::string::npos;
        EXPECT_EQ(drawn, rows_to_pipe) << run.output();
    }
}

}  // namespace
