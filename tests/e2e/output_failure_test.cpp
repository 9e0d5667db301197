// Output that cannot be written: a narration that would end with status 1 ends with 2
// and says why, so a cut-off file never passes for a finished one. A broken pipe ends
// the program by SIGPIPE, as it ends any program in a pipeline.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>

#include "program_run.h"

namespace {

const std::string PUZZLE = std::string(PUZZLES_DIR) + "/singles.txt";

struct OutputCase {
    const char* name;
    Output output;
    int status;
    std::string errors;
};

void PrintTo(const OutputCase& output, std::ostream* out) {
    *out << output.name;
}

const OutputCase OUTPUT_CASES[] = {
    {"full_device", Output::FULL_DEVICE, 2,
     "masumekuri: cannot write the output: No space left on device\n"},
    {"closed", Output::CLOSED, 2, "masumekuri: cannot write the output: Bad file descriptor\n"},
    {"broken_pipe", Output::BROKEN_PIPE, 128 + SIGPIPE, ""},
    {"broken_pipe_with_sigpipe_ignored", Output::BROKEN_PIPE_SIGPIPE_IGNORED, 2,
     "masumekuri: cannot write the output: Broken pipe\n"},
};

class UnwritableOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(UnwritableOutput, FailsTheRunAndSaysWhy) {
    RunSetup setup;
    setup.output = GetParam().output;
    const ProgramRun run = run_without_terminal({PUZZLE}, setup);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnwritableOutput, ::testing::ValuesIn(OUTPUT_CASES),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return info.param.name;
                         });

// Every program's answers into /dev/full: status 2 and the reason, never a silent 0.
TEST(UnwritableAnswers, FailTheRunAndSayWhyInEveryProgram) {
    const struct {
        const char* binary;
        const char* name;
    } programs[] = {
        {MASUMEKURI_BINARY, "masumekuri"},
        {RATE_BINARY, "masumekuri-rate"},
        {GEN_BINARY, "masumekuri-gen"},
        {SHEET_BINARY, "masumekuri-sheet"},
    };
    RunSetup full;
    full.output = Output::FULL_DEVICE;
    for (const auto& program : programs) {
        for (const char* answer : {"--help", "--version"}) {
            const ProgramRun run = run_program(program.binary, {answer}, full);
            EXPECT_EQ(run.status, 2) << program.name << " " << answer;
            EXPECT_EQ(run.errors, std::string(program.name) +
                                      ": cannot write the output: No space left on device\n")
                << program.name << " " << answer;
        }
    }
}

}  // namespace
