// What the user's terminal shows: UTF-8 when its locale says UTF-8, the program's own
// Shift_JIS bytes under any other locale, and Shift_JIS in a file whatever the locale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_session.h"
#include "test_locales.h"

namespace {

const std::string PUZZLE = PUZZLES_DIR "/singles.txt";

// Written out here rather than taken from the texts table, so that a wrong conversion
// cannot agree with itself.
const std::string BANNER_UTF8 =
    "\nマスメクリv-1.0 (2008-4-16)\n"
    "（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n";
const std::string FIRST_STAGE_UTF8 = "\n\n縦1列目に注目してください";
const std::string LAST_BOARD_ROW = "  8 9 7  6 3 2  4 1 5\r\n";  // of the solved board

// The whole narration of singles.txt in UTF-8, as a run without pauses writes it.
std::string expected_run_utf8() {
    return read_file(EXPECTED_DIR "/singles.txt");
}

enum Encoding { UTF8, SHIFT_JIS };

std::string encoded(const std::string& utf8_text, Encoding encoding) {
    return encoding == UTF8 ? utf8_text : sjis(utf8_text);
}

struct LocaleCase {
    const char* name;
    std::vector<std::string> environment;  // LC_ALL, LC_CTYPE and LANG are always set
    Encoding shown;
    // A Japanese locale built for the test, added to the environment.
    std::optional<JapaneseLocale> japanese = std::nullopt;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class OnTerminal : public ::testing::TestWithParam<LocaleCase> {};

// A whole run on the terminal: the start-up and the first stage text at their pauses,
// then automatic answering to the end and the final key. Every byte the terminal
// received, CR LF taken back to LF, is the narration in the expected encoding.
TEST_P(OnTerminal, ShowsTheNarrationInTheLocalesEncoding) {
    const LocaleCase& c = GetParam();
    std::vector<std::string> environment = c.environment;
    if (c.japanese) {
        const std::string path = locale_path(*c.japanese);
        if (path.empty()) GTEST_SKIP() << "localedef cannot build " << locale_name(*c.japanese);
        environment.push_back(path);
    }
    const std::string expected = encoded(expected_run_utf8(), c.shown);
    const std::string first_stage = encoded(FIRST_STAGE_UTF8, c.shown);
    const std::size_t first_stage_start = expected.find(first_stage);
    ASSERT_NE(first_stage_start, std::string::npos);

    TerminalRun run({PUZZLE}, environment);
    ASSERT_TRUE(run.wait_for("  0 9 0  0 0 0  0 0 0\r\n"));
    run.settle();
    const std::string banner = encoded(BANNER_UTF8, c.shown);
    EXPECT_EQ(normalize_newlines(run.output()).substr(0, banner.size()), banner);
    EXPECT_EQ(normalize_newlines(run.output()), expected.substr(0, first_stage_start));

    run.type(" ");
    ASSERT_TRUE(run.wait_for(encoded("縦1列目に注目してください", c.shown)));
    run.settle();
    EXPECT_EQ(normalize_newlines(run.output()),
              expected.substr(0, first_stage_start + first_stage.size()));

    run.type("a");
    ASSERT_TRUE(run.wait_for(LAST_BOARD_ROW));
    run.type(" ");
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(normalize_newlines(run.output()), expected);
}

const LocaleCase LOCALE_CASES[] = {
    {"LC_ALL_C_UTF8", {"LC_ALL=C.UTF-8", "LC_CTYPE=", "LANG="}, UTF8},
    // A desktop session sets LANG; the character set is LC_CTYPE's, so it alone decides.
    {"LANG_C_UTF8", {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"}, UTF8},
    {"LC_CTYPE_C_UTF8", {"LC_ALL=", "LC_CTYPE=C.UTF-8", "LANG=C"}, UTF8},
    {"LC_ALL_C_over_LANG_UTF8", {"LC_ALL=C", "LC_CTYPE=", "LANG=C.UTF-8"}, SHIFT_JIS},
    {"no_locale_set", {"LC_ALL=", "LC_CTYPE=", "LANG="}, SHIFT_JIS},
    {"ja_JP_SJIS",
     {"LC_ALL=ja_JP.SJIS", "LC_CTYPE=", "LANG="},
     SHIFT_JIS,
     JapaneseLocale::SHIFT_JIS},
    // A Japanese desktop: the messages are in Japanese, and the narration is converted
    // exactly as under any other UTF-8 locale.
    {"ja_JP_UTF8", {"LC_ALL=", "LC_CTYPE=", "LANG=ja_JP.UTF-8"}, UTF8, JapaneseLocale::UTF8},
    {"LANGUAGE_ja_over_C", {"LANGUAGE=ja", "LC_ALL=C", "LC_CTYPE=", "LANG="}, SHIFT_JIS},
    // Named but not installed (as over ssh): the codeset in the name decides, from the
    // first of the three that is set.
    {"uninstalled_LANG_UTF8", {"LC_ALL=", "LC_CTYPE=", "LANG=xx_XX.UTF-8"}, UTF8},
    {"uninstalled_LC_CTYPE_utf8_modifier", {"LC_ALL=", "LC_CTYPE=xx_XX.utf8@euro", "LANG=C"}, UTF8},
    {"uninstalled_LC_ALL_latin1_over_LANG_UTF8",
     {"LC_ALL=xx_XX.ISO-8859-1", "LC_CTYPE=", "LANG=C.UTF-8"},
     SHIFT_JIS},
    {"uninstalled_without_codeset", {"LC_ALL=", "LC_CTYPE=", "LANG=xx_XX"}, SHIFT_JIS},
};

INSTANTIATE_TEST_SUITE_P(Locales, OnTerminal, ::testing::ValuesIn(LOCALE_CASES),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

// `masumekuri puzzle | iconv ...` or `| less` typed at a shell: the output goes to a pipe,
// the keys still come from the terminal. The pipe gets each text before the program
// waits for the key that follows it, as the Shift_JIS bytes a file would hold. Standard
// error on the terminal says once why the terminal shows nothing else.
struct PipeCase {
    const char* name;
    bool errors_to_pipe;
    std::string terminal_shows;
};

const PipeCase PIPE_CASES[] = {
    {"errors_on_terminal", false,
     "masumekuri: output is redirected; keys are still read from this terminal"
     " (A runs to the end, Q quits)\r\n"},
    {"errors_to_pipe_too", true, ""},
};

void PrintTo(const PipeCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputToPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(OutputToPipe, GetsEachTextBeforeItsKey) {
    TerminalSetup setup;
    setup.output_to_pipe = true;
    setup.errors_to_pipe = GetParam().errors_to_pipe;
    const std::string expected = sjis(expected_run_utf8());
    const std::string first_stage = sjis(FIRST_STAGE_UTF8);
    const std::size_t first_stage_start = expected.find(first_stage);
    ASSERT_NE(first_stage_start, std::string::npos);

    TerminalRun run({PUZZLE}, {"LC_ALL=C.UTF-8"}, setup);
    ASSERT_TRUE(run.wait_for_piped("  0 9 0  0 0 0  0 0 0\n"));
    run.settle();
    EXPECT_EQ(run.piped(), expected.substr(0, first_stage_start));

    run.type(" ");
    ASSERT_TRUE(run.wait_for_piped(first_stage));
    run.settle();
    EXPECT_EQ(run.piped(), expected.substr(0, first_stage_start + first_stage.size()));

    run.type("a");
    ASSERT_TRUE(run.wait_for_piped(sjis("  8 9 7  6 3 2  4 1 5\n")));
    run.settle();
    EXPECT_EQ(run.wait_exit(0), -1) << "the final key read should wait";
    run.type(" ");
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.piped(), expected);
    EXPECT_EQ(run.output(), GetParam().terminal_shows);
}

INSTANTIATE_TEST_SUITE_P(Errors, OutputToPipe, ::testing::ValuesIn(PIPE_CASES),
                         [](const ::testing::TestParamInfo<PipeCase>& info) {
                             return std::string(info.param.name);
                         });

// `masumekuri puzzle > file` under a UTF-8 locale: the file holds the Shift_JIS bytes.
// No terminal at all, so every pause passes and the run goes to its end.
TEST(RedirectedToFile, KeepsShiftJisUnderUtf8Locale) {
    const std::string path =
        ::testing::TempDir() + "masumekuri-redirected-" + std::to_string(getpid()) + ".txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        const int input = open("/dev/null", O_RDONLY);
        const int output = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0) _exit(126);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(MASUMEKURI_BINARY, MASUMEKURI_BINARY, PUZZLE.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(path), sjis(expected_run_utf8()));
    unlink(path.c_str());
}

}  // namespace
