// Output that cannot be written fails the run, whichever way it was going to end: one
// line on standard error and status 2. Each case runs in a death-test child whose
// standard output is /dev/full, where every write fails with ENOSPC.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/key_prompt.h"
#include "console/output.h"
#include "platform/platform.h"
#include "tested_session.h"

namespace {

const char* const NO_SPACE = "^masumekuri: cannot write the output: No space left on device\n$";

// Standard output on /dev/full, buffered as for any file.
void output_to_full_device() {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    close(full);
    start_output();
    output_sink = &standard_output;
}

struct QuitKey final : KeySource {
    int next_key() override { return 'q'; }
};
QuitKey quit_key;

// More than the buffer holds: the write itself fails, in the middle of the run.
TEST(OutputFailureDeathTest, AWriteThatFailsEndsTheRunAtOnce) {
    EXPECT_EXIT(
        {
            output_to_full_device();
            const std::string long_text(100000, 'x');
            print_bytes(long_text.data(), long_text.size());
            _exit(99);  // not reached
        },
        ::testing::ExitedWithCode(2), NO_SPACE);
}

// A quit would end with 0, but the text still buffered cannot be written out.
TEST(OutputFailureDeathTest, TheFlushAtAQuitTurnsItsStatusIntoTwo) {
    EXPECT_EXIT(
        {
            output_to_full_device();
            print_text(TEXT_INITIAL_STATE);
            key_source = &quit_key;
            last_key = ' ';
            wait_key();
            _exit(99);  // not reached
        },
        ::testing::ExitedWithCode(2), NO_SPACE);
}

// With nothing left to write, a quit is a quit.
TEST(OutputFailureDeathTest, NothingToWriteOutLeavesTheStatusAsItIs) {
    EXPECT_EXIT(
        {
            output_to_full_device();
            key_source = &quit_key;
            last_key = ' ';
            wait_key();
            _exit(99);  // not reached
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
