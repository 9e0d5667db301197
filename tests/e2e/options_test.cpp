// The two options, --help and --version, and the arguments that look like options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli/version.h"
#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"

namespace {

const std::string PUZZLE = PUZZLES_DIR "/singles.txt";
const std::string VERSION_LINE = "masumekuri " MASUMEKURI_VERSION "\n";
// The usage and the line naming --help, after every mistake.
std::string usage() {
    return read_file(EXPECTED_DIR "/usage.txt");
}

// The whole --help text in English, as every locale but a Japanese one shows it (the
// Japanese text is checked with the other messages, in messages_test.cpp).
std::string help_text() {
    return read_file(EXPECTED_DIR "/help.txt");
}

// The version comes from the build; an empty or malformed one would pass unnoticed below.
TEST(Version, IsTheProjectsVersionInThreeNumbers) {
    EXPECT_THAT(MASUMEKURI_VERSION, ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

struct Answer {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    bool help;  // else the version line
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class Answers : public ::testing::TestWithParam<Answer> {};

// The first option on the command line decides, wherever it stands.
TEST_P(Answers, PrintOnlyTheAnswerAndExitWithZero) {
    const Answer& answer = GetParam();
    RunSetup setup;
    setup.env = answer.environment;
    const ProgramRun run = run_without_terminal(answer.args, setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, answer.help ? help_text() : VERSION_LINE);
    EXPECT_EQ(run.errors, "");
}

const Answer ANSWERS[] = {
    {"help", {"--help"}, {}, true},
    {"help_to_a_pipe_under_utf8_locale", {"--help"}, {"LC_ALL=C.UTF-8"}, true},
    {"help_after_a_puzzle", {PUZZLE, "--help"}, {}, true},
    {"version", {"--version"}, {}, false},
    {"version_before_help", {"--version", "--help"}, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Options, Answers, ::testing::ValuesIn(ANSWERS),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.name);
                         });

struct TerminalAnswer {
    const char* name;
    const char* option;
    const char* locale;  // LC_ALL
};

void PrintTo(const TerminalAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

class TerminalAnswers : public ::testing::TestWithParam<TerminalAnswer> {};

// On a terminal too: the help is a message, in the locale's language and character set,
// not a text of the narration, which a UTF-8 terminal gets converted.
TEST_P(TerminalAnswers, ShowTheAnswerAsItIs) {
    const TerminalAnswer& answer = GetParam();
    TerminalRun run({answer.option}, {std::string("LC_ALL=") + answer.locale});
    EXPECT_EQ(run.wait_exit(), 0);
    const bool help = std::string(answer.option) == "--help";
    EXPECT_EQ(normalize_newlines(run.output()), help ? help_text() : VERSION_LINE);
}

const TerminalAnswer TERMINAL_ANSWERS[] = {
    {"help_utf8", "--help", "C.UTF-8"},
    {"help_c_locale", "--help", "C"},
    {"version_utf8", "--version", "C.UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(Options, TerminalAnswers, ::testing::ValuesIn(TERMINAL_ANSWERS),
                         [](const ::testing::TestParamInfo<TerminalAnswer>& info) {
                             return std::string(info.param.name);
                         });

struct UsageError {
    const char* name;
    std::vector<std::string> args;
    const char* mistake;  // the line that names it, before the usage
};

void PrintTo(const UsageError& error, std::ostream* out) {
    *out << error.name;
}

class UsageErrors : public ::testing::TestWithParam<UsageError> {};

// An option the program does not know: a line that names it, the usage line, nothing on
// standard output (not even the banner), status 2.
TEST_P(UsageErrors, NameTheMistakeThenTheUsageAndExitWithTwo) {
    const ProgramRun run = run_without_terminal(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, std::string("masumekuri: ") + GetParam().mistake + "\n" + usage());
}

const UsageError USAGE_ERRORS[] = {
    {"short_option", {"-h"}, "unknown option -h"},
    {"unknown_long_option", {"--helps"}, "unknown option --helps"},
    {"capitalised_help", {"--Help"}, "unknown option --Help"},
    {"help_with_a_value", {"--help=all"}, "--help takes no value"},
    {"option_before_a_puzzle", {"-x", PUZZLE}, "unknown option -x"},
    {"option_after_a_puzzle", {PUZZLE, "--nope"}, "unknown option --nope"},
    {"unknown_option_before_help", {"--nope", "--help"}, "unknown option --nope"},
};

INSTANTIATE_TEST_SUITE_P(Options, UsageErrors, ::testing::ValuesIn(USAGE_ERRORS),
                         [](const ::testing::TestParamInfo<UsageError>& info) {
                             return std::string(info.param.name);
                         });

// A file whose name starts with "-" is reached as ./-name, or after "--", and narrated to
// the end.
TEST(DashNamedFile, IsReachedThroughDotSlashOrAfterDoubleDash) {
    const std::string name = "-masumekuri-" + std::to_string(getpid()) + ".txt";
    const std::string directory = ::testing::TempDir();
    const std::string path = directory + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string puzzle = read_file(PUZZLE);
    std::fwrite(puzzle.data(), 1, puzzle.size(), file);
    std::fclose(file);

    char previous_directory[4096];
    ASSERT_NE(getcwd(previous_directory, sizeof previous_directory), nullptr);
    ASSERT_EQ(chdir(directory.c_str()), 0);
    const ProgramRun dot_slash = run_without_terminal({"./" + name});
    const ProgramRun double_dash = run_without_terminal({"--", name});
    EXPECT_EQ(chdir(previous_directory), 0);
    unlink(path.c_str());

    for (const ProgramRun& run : {dot_slash, double_dash}) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, sjis(read_file(EXPECTED_DIR "/singles.txt")));
        EXPECT_EQ(run.errors, "");
    }
}

// What the coach prints when it has no puzzle: the banner, then the short input.
std::string short_input_output() {
    return sjis(
        "\nマスメクリv-1.0 (2008-4-16)\n"
        "（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n"
        "\nデータが足りません");
}

// "--" alone ends the options and leaves no puzzle file: the mistake and the usage, then
// the short input; a second "--" is the puzzle file's name.
TEST(DoubleDashAlone, LeavesNoPuzzleFile) {
    const ProgramRun run = run_without_terminal({"--"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, short_input_output());
    EXPECT_EQ(run.errors, "masumekuri: no puzzle file named\n" + usage());
    const ProgramRun twice = run_without_terminal({"--", "--"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.output, short_input_output());
    EXPECT_EQ(twice.errors.rfind("masumekuri: cannot open --: ", 0), 0u) << twice.errors;
}

// "-" alone is no option: no usage line, the run goes on to the puzzle input (which
// here, from /dev/null or from a file named "-" that is not there, is short).
TEST(DashAlone, IsNoOption) {
    const ProgramRun run = run_without_terminal({"-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, short_input_output());
    EXPECT_EQ(run.errors.find("usage:"), std::string::npos) << run.errors;
}

}  // namespace
