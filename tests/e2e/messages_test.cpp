// What the programs tell the person running them, on standard error and in --help:
// English by default and under any locale that is not Japanese; Japanese under a Japanese
// locale, in the locale's character set (UTF-8 or Shift_JIS) wherever it goes, a pipe
// too; English again when the catalogue is missing. And every message whole and on one
// line, whatever the file names in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"
#include "test_locales.h"

namespace {

enum Program { COACH, RATER, GENERATOR, SHEETS };

const char* binary(Program program) {
    switch (program) {
        case COACH:
            return MASUMEKURI_BINARY;
        case RATER:
            return RATE_BINARY;
        case SHEETS:
            return SHEET_BINARY;
        default:
            return GEN_BINARY;
    }
}

ProgramRun run(Program program, const std::vector<std::string>& args, RunSetup setup,
               const std::vector<std::string>& environment) {
    setup.env.insert(setup.env.end(), environment.begin(), environment.end());
    return run_program(binary(program), args, setup);
}

// Shift_JIS as the C library's own conversion makes it: the locale's character set,
// which has no room for code page 932's extra characters.
std::string shift_jis(const std::string& utf8_text) {
    return convert_encoding(utf8_text, "SHIFT_JIS", "UTF-8");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

struct Language {
    std::string name;
    std::vector<std::string> environment;
    bool japanese;
    bool shift_jis;
};

// The locales each message is checked under. The Japanese locales are built for the test;
// where localedef cannot build them, LANGUAGE=ja still checks the Japanese.
std::vector<Language> languages() {
    std::vector<Language> all = {
        {"C", {"LC_ALL=C"}, false, false},
        {"C.UTF-8", {"LANG=C.UTF-8"}, false, false},
        // gettext leaves LANGUAGE aside under the C locale, and only there.
        {"LANGUAGE=ja under C", {"LC_ALL=C", "LANGUAGE=ja"}, false, false},
        {"LANGUAGE=ja under C.UTF-8", {"LC_ALL=C.UTF-8", "LANGUAGE=ja"}, true, false},
    };
    for (const JapaneseLocale locale : {JapaneseLocale::UTF8, JapaneseLocale::SHIFT_JIS}) {
        const std::vector<std::string> environment = japanese_environment(locale);
        if (environment.empty()) continue;
        all.push_back(
            {locale_name(locale), environment, true, locale == JapaneseLocale::SHIFT_JIS});
    }
    return all;
}

// The Japanese languages need the catalogue that the build makes with msgfmt.
#define SKIP_WITHOUT_CATALOGUES()                                     \
    do {                                                              \
        if (!HAVE_CATALOGUES) GTEST_SKIP() << "built without msgfmt"; \
    } while (false)

// UTF-8 text as the language writes it.
std::string in_language(const std::string& english, const std::string& japanese,
                        const Language& language) {
    if (!language.japanese) return english;
    return language.shift_jis ? shift_jis(japanese) : japanese;
}

const std::string MISSING = ::testing::TempDir() + "masumekuri-no-such-file.txt";
const std::string DIRECTORY = ::testing::TempDir();

std::string grid(const std::string& rows) {
    return rows + std::string(81 - rows.size(), '0');
}

const std::string PUZZLE =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";

struct MessageCase {
    const char* name;
    Program program;
    std::vector<std::string> args;
    RunSetup setup;
    int status;
    // Standard error, the rater's closing summary aside; REASON stands for the C
    // library's text for `error`, in the same language.
    std::string english;
    std::string japanese;
    int error = 0;
    bool summary = true;  // the rater ends with its summary
};

void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

MessageCase coach_short(const char* name, const std::string& bytes, const std::string& english,
                        const std::string& japanese) {
    const std::string path = write_temp_file(std::string(name) + ".txt", bytes);
    return {name,
            COACH,
            {path},
            {},
            2,
            "masumekuri: " + path + english + "\n",
            "masumekuri: " + path + japanese + "\n"};
}

MessageCase coach_warning(const char* name, const std::string& rows, const std::string& english,
                          const std::string& japanese) {
    const std::string path = write_temp_file(std::string(name) + ".txt", grid(rows));
    return {name,
            COACH,
            {path},
            {},
            1,
            "masumekuri: warning: " + english + "; the hints may end without a solution\n",
            "masumekuri: 警告: " + japanese + "。答えが出る前にヒントが終わることがあります\n"};
}

MessageCase rate_short(const char* name, const std::string& bytes, const std::string& english,
                       const std::string& japanese) {
    const std::string path = write_temp_file(std::string(name) + ".txt", bytes);
    return {name, RATER, {path}, {}, 1, path + english + "\n", path + japanese + "\n"};
}

// A puzzle the sheets draw without its answer, and say so.
MessageCase sheet_note(const char* name, const std::string& puzzle, const std::string& english,
                       const std::string& japanese) {
    const std::string path = write_temp_file(std::string(name) + ".txt", puzzle + "\n");
    return {name, SHEETS, {path}, {}, 1, path + english + "\n", path + japanese + "\n", 0, false};
}

// Three lines of 27 cells: no line of 9 or 81, so the whole input is one puzzle, read as
// the coach reads it, and the rater says so; the status stays 0.
MessageCase rate_coach_reading() {
    const std::string bytes =
        PUZZLE.substr(0, 27) + "\n" + PUZZLE.substr(27, 27) + "\n" + PUZZLE.substr(54) + "\n";
    const std::string path = write_temp_file("rate_coach_reading.txt", bytes);
    return {"rate_coach_reading",
            RATER,
            {path},
            {},
            0,
            path +
                ": no line holds 9 or 81 cells; read as the coach reads a puzzle file, its digits "
                "as one puzzle on line 1\n",
            path +
                ": 9マスの行も81マスの行もないため、コーチが問題ファイルを読むのと同じ読み方で、"
                "入力の数字全体を1行目の一つの問題として読みます\n"};
}

RunSetup full_output() {
    RunSetup setup;
    setup.output = Output::FULL_DEVICE;
    return setup;
}

// 1030 lines of one cell before the first puzzle, from a pipe: the rater lists the 1024
// it held back and names the rest in one line.
MessageCase rate_lines_not_listed() {
    std::string input;
    std::string english;
    std::string japanese;
    for (int line = 1; line <= 1030; line++) input += "5\n";
    for (int line = 1; line <= 1024; line++) {
        english +=
            "standard input:" + std::to_string(line) + ": only 1 of 81 cells; line skipped\n";
        japanese += "標準入力:" + std::to_string(line) +
                    ": 1マスしかありません（問題には81マス必要です）。この行は読み飛ばします\n";
    }
    english +=
        "standard input:1025-1030: 6 more short lines, not listed one by one (the input cannot be "
        "read "
        "twice); skipped\n";
    japanese +=
        "標準入力:1025-1030: ほかに81マスに満たない行が6件あります。入力を読み直せないため1件ずつは"
        "示しません。これらは読み飛ばします\n";
    return {"rate_lines_not_listed",
            RATER,
            {},
            piped_input(input + PUZZLE + "\n"),
            1,
            english,
            japanese};
}

const std::string SHORT_EN = "; a puzzle needs 81";
// The Japanese short-input message: what ran short, then the count it had.
std::string short_ja(const std::string& what, int count) {
    return ": " + what + "が足りません（" + std::to_string(count) + "個。問題には81個必要です）";
}
const std::string DIGITS_JA = "数字";
const std::string AFTER_RESTART_JA = "最後の < または > のあとの数字";
const std::string DOT_EN = " (an empty cell is written 0, not .)";
const std::string DOT_JA = "。空きマスは「.」ではなく 0 で書きます";
// A mistake in the arguments, the same way in all four programs: the mistake, the usage,
// the line naming --help; nothing made.
MessageCase usage_mistake(const char* name, Program program, const std::vector<std::string>& args,
                          const std::string& english, const std::string& japanese) {
    static const char* const prefix[] = {"masumekuri", "masumekuri-rate", "masumekuri-gen",
                                         "masumekuri-sheet"};
    static const char* const usage[] = {"/usage", "/rate_usage", "/gen_usage", "/sheet_usage"};
    const std::string named = std::string(prefix[program]) + ": ";
    const std::string file = std::string(EXPECTED_DIR) + usage[program];
    return {name,
            program,
            args,
            {},
            2,
            named + english + "\n" + read_file(file + ".txt"),
            named + japanese + "\n" + read_file(file + ".ja.txt"),
            0,
            false};
}

MessageCase gen_mistake(const char* name, const std::vector<std::string>& args,
                        const std::string& english, const std::string& japanese) {
    return usage_mistake(name, GENERATOR, args, english, japanese);
}

MessageCase sheet_mistake(const char* name, const std::vector<std::string>& args,
                          const std::string& english, const std::string& japanese) {
    return usage_mistake(name, SHEETS, args, english, japanese);
}

const MessageCase MESSAGE_CASES[] = {
    usage_mistake("usage_without_argument", COACH, {}, "no puzzle file named",
                  "問題ファイルが指定されていません"),
    usage_mistake("usage_with_two_puzzle_files", COACH, {"a.txt", "b.txt"},
                  "2 puzzle files named; the coach reads one",
                  "問題ファイルが2個指定されています。指定できるのは一つだけです"),
    usage_mistake("usage_after_unknown_option", COACH, {"--nope"}, "unknown option --nope",
                  "不明なオプションです: --nope"),
    {"cannot_open",
     COACH,
     {MISSING},
     {},
     2,
     "masumekuri: cannot open " + MISSING + ": REASON\n",
     "masumekuri: " + MISSING + ": 開けません: REASON\n",
     ENOENT},
    {"cannot_read",
     COACH,
     {DIRECTORY},
     {},
     2,
     "masumekuri: cannot read " + DIRECTORY + ": REASON\n",
     "masumekuri: " + DIRECTORY + ": 読み込めません: REASON\n",
     EISDIR},
    coach_short("three_digits", "123\n", " has 3 digits" + SHORT_EN, short_ja(DIGITS_JA, 3)),
    coach_short("one_digit", "7", " has 1 digit" + SHORT_EN, short_ja(DIGITS_JA, 1)),
    coach_short("no_digit", "no digits here\n", " has 0 digits" + SHORT_EN, short_ja(DIGITS_JA, 0)),
    coach_short("after_restart", "99>12", " has 2 digits after its last < or >" + SHORT_EN,
                short_ja(AFTER_RESTART_JA, 2)),
    coach_short("dots", ".1.2", " has 2 digits" + SHORT_EN + DOT_EN,
                short_ja(DIGITS_JA, 2) + DOT_JA),
    coach_short("dots_after_restart", "9>.1",
                " has 1 digit after its last < or >" + SHORT_EN + DOT_EN,
                short_ja(AFTER_RESTART_JA, 1) + DOT_JA),
    {"standard_input",
     COACH,
     {"-"},
     piped_input("12"),
     2,
     "masumekuri: standard input has 2 digits" + SHORT_EN + "\n",
     "masumekuri: 標準入力" + short_ja(DIGITS_JA, 2) + "\n"},
    coach_warning("two_in_a_row", "500500000", "row 1 has two 5s",
                  "横1行目に数字 5 が二つあります"),
    coach_warning("two_in_a_column", "000000000000000004000000000000000004", "column 9 has two 4s",
                  "縦9列目に数字 4 が二つあります"),
    coach_warning("two_in_a_box", "000000000000000000000000000000000000000000700000000070",
                  "the box with top-left cell (4,7) has two 7s",
                  "小領域(4,7)に数字 7 が二つあります"),
    {"coach_cannot_write",
     COACH,
     {PUZZLES_DIR "/singles.txt"},
     full_output(),
     2,
     "masumekuri: cannot write the output: REASON\n",
     "masumekuri: 出力を書き込めません: REASON\n",
     ENOSPC},

    usage_mistake("rate_unknown_option", RATER, {"-x"}, "unknown option -x",
                  "不明なオプションです: -x"),
    gen_mistake("gen_unknown_option", {"--bogus"}, "unknown option --bogus",
                "不明なオプションです: --bogus"),
    gen_mistake("gen_unexpected_argument", {"puzzles.txt"}, "unexpected argument puzzles.txt",
                "余分な引数です: puzzles.txt"),
    gen_mistake("gen_missing_value", {"--count"}, "a value must follow --count",
                "--count のあとに値を指定してください"),
    gen_mistake("gen_unwanted_value", {"--dots=yes"}, "--dots takes no value",
                "--dots には値を指定できません"),
    gen_mistake("gen_bad_number", {"--seed", "-1"},
                "--seed takes a whole number from 0 to 18446744073709551615, not \"-1\"",
                "--seed には 0 から 18446744073709551615 までの整数を指定してください"
                "（指定された値: 「-1」）"),
    gen_mistake("gen_too_few_givens", {"--givens", "16"},
                "--givens takes a whole number from 17 to 81, not \"16\"",
                "--givens には 17 から 81 までの整数を指定してください（指定された値: 「16」）"),
    sheet_mistake("sheet_bad_per_page", {"--per-page", "3"},
                  "--per-page takes one of 1|2|4|6, not \"3\"",
                  "--per-page には 1|2|4|6 のいずれかを指定してください（指定された値: 「3」）"),
    sheet_mistake("sheet_bad_name_field", {"--name-line=name,age"},
                  "--name-line takes some of name,date,class, separated by commas, not "
                  "\"name,age\"",
                  "--name-line には name,date,class から選んでコンマで区切って指定してください"
                  "（指定された値: 「name,age」）"),
    sheet_mistake("sheet_title_too_long", {"--title", std::string(81, 'T')},
                  "--title takes at most 80 columns (two lines on the sheet), not 81",
                  "--title の題名は80桁（プリントの2行分）までです。指定された題名は81桁です"),
    sheet_mistake("sheet_missing_title", {"--title"}, "a value must follow --title",
                  "--title のあとに値を指定してください"),
    gen_mistake("gen_bad_needs", {"--needs", "hard"},
                "--needs takes one of singles|box-line|twins|both|any, not \"hard\"",
                "--needs には singles|box-line|twins|both|any のいずれかを指定してください"
                "（指定された値: 「hard」）"),
    gen_mistake("gen_bad_symmetry", {"--symmetry=mirror"},
                "--symmetry takes one of half-turn|none, not \"mirror\"",
                "--symmetry には half-turn|none のいずれかを指定してください"
                "（指定された値: 「mirror」）"),
    gen_mistake("gen_control_character_in_value", {"--needs", "a\x1b[2Jb"},
                "--needs takes one of singles|box-line|twins|both|any, not \"a\\x1b[2Jb\"",
                "--needs には singles|box-line|twins|both|any のいずれかを指定してください"
                "（指定された値: 「a\\x1b[2Jb」）"),
    {"rate_cannot_open",
     RATER,
     {MISSING},
     {},
     2,
     "masumekuri-rate: cannot open " + MISSING + ": REASON\n",
     "masumekuri-rate: " + MISSING + ": 開けません: REASON\n",
     ENOENT},
    {"rate_cannot_read",
     RATER,
     {DIRECTORY},
     {},
     2,
     "masumekuri-rate: cannot read " + DIRECTORY + ": REASON\n",
     "masumekuri-rate: " + DIRECTORY + ": 読み込めません: REASON\n",
     EISDIR},
    rate_short("rate_short_line", PUZZLE + "\n5\n", ":2: only 1 of 81 cells; line skipped",
               ":2: 1マスしかありません（問題には81マス必要です）。この行は読み飛ばします"),
    rate_lines_not_listed(),
    rate_short("rate_bad_row", "123456789\n12345678\n" + std::string(70, '0'),
               ":2: a grid row of 8 cells, not 9; grid skipped",
               ":2: 盤面の行が8マスで、9マスではありません。この盤面は読み飛ばします"),
    rate_short("rate_bad_row_of_one_cell", "123456789\n1\n" + std::string(63, '0'),
               ":2: a grid row of 1 cell, not 9; grid skipped",
               ":2: 盤面の行が1マスで、9マスではありません。この盤面は読み飛ばします"),
    rate_short("rate_bad_row_with_text", "123456789 (1)\n" + std::string(72, '0'),
               ":1: a grid row with text in it; grid skipped",
               ":1: 盤面の行に数字以外の文字が混じっています。この盤面は読み飛ばします"),
    rate_coach_reading(),
    rate_short("rate_grid_of_two_rows", PUZZLE + "\n123456789\n123456789\n",
               ":2: only 2 of 9 rows; grid skipped",
               ":2: 盤面の行が2行しかありません（盤面には9行必要です）。この盤面は読み飛ばします"),
    sheet_note("sheet_no_solution", "55" + std::string(79, '0'),
               ":1: puzzle 1 has no solution; drawn without an answer",
               ":1: 第1問は答えがありません。答えは載せません"),
    sheet_note("sheet_many_solutions", std::string(81, '0'),
               ":1: puzzle 1 has more than one solution; drawn without an answer",
               ":1: 第1問は答えが二つ以上あります。答えは載せません"),
    {"sheet_empty",
     SHEETS,
     {write_temp_file("sheet_empty.txt", "# nothing yet\n")},
     {},
     1,
     "masumekuri-sheet: no puzzle in the input; the sheet is empty\n",
     "masumekuri-sheet: 入力に数独の問題が一つもありません。プリントは空です\n",
     0,
     false},
    {"rate_cannot_write",
     RATER,
     {write_temp_file("rate-full.txt", PUZZLE + "\n")},
     full_output(),
     2,
     "masumekuri-rate: cannot write the output: REASON\n",
     "masumekuri-rate: 出力を書き込めません: REASON\n",
     ENOSPC},
};

// The rater's closing summary, in each language, with whatever counts and times.
const std::regex ENGLISH_SUMMARY(
    "masumekuri-rate: [0-9]+ puzzles? rated: [0-9]+ finished, [0-9]+ stuck, [0-9]+ invalid; "
    "[0-9]+ (line or grid|lines and grids) skipped; ([0-9]+ ms|[0-9]+\\.[0-9]{3} s), [0-9]+ "
    "puzzles a second"
    "(; [0-9]+ inputs? unread)?\n");
const std::regex JAPANESE_SUMMARY(
    "masumekuri-rate: [0-9]+問を評価（完成[0-9]+、行き詰まり[0-9]+、規則違反[0-9]+）。"
    "読み飛ばし[0-9]+件。([0-9]+ミリ秒|[0-9]+\\.[0-9]{3}秒)（毎秒[0-9]+問）(。読めなかった入力[0-9]"
    "+件)?\n");

class Messages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Messages, InEachLanguage) {
    const MessageCase& c = GetParam();
    for (const Language& language : languages()) {
        if (language.japanese && !HAVE_CATALOGUES) continue;
        const ProgramRun result = run(c.program, c.args, c.setup, language.environment);
        std::string errors = result.errors;
        if (c.program == RATER && c.summary) {
            const std::size_t last_line = errors.rfind('\n', errors.size() - 2) + 1;
            std::string summary = errors.substr(last_line);
            errors.erase(last_line);
            if (language.shift_jis) summary = convert_encoding(summary, "UTF-8", "SHIFT_JIS");
            EXPECT_TRUE(
                std::regex_match(summary, language.japanese ? JAPANESE_SUMMARY : ENGLISH_SUMMARY))
                << language.name << ": " << summary;
        }
        std::string expected = in_language(c.english, c.japanese, language);
        if (c.error != 0) {
            expected = replaced(expected, "REASON", system_reason(c.error, language.environment));
        }
        EXPECT_EQ(errors, expected) << language.name;
        EXPECT_EQ(result.status, c.status) << language.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Messages, ::testing::ValuesIn(MESSAGE_CASES),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                             return std::string(info.param.name);
                         });

// Each program's --help, as tests/expected holds it in each language.
const struct Help {
    Program program;
    const char* english;
    const char* japanese;
} HELPS[] = {{COACH, EXPECTED_DIR "/help.txt", EXPECTED_DIR "/help.ja.txt"},
             {RATER, EXPECTED_DIR "/rate_help.txt", EXPECTED_DIR "/rate_help.ja.txt"},
             {GENERATOR, EXPECTED_DIR "/gen_help.txt", EXPECTED_DIR "/gen_help.ja.txt"},
             {SHEETS, EXPECTED_DIR "/sheet_help.txt", EXPECTED_DIR "/sheet_help.ja.txt"}};

// `--help | less`: the help goes to the pipe in the locale's language and character set.
TEST(Help, InEachLanguageIntoAPipe) {
    for (const Help& help : HELPS) {
        for (const Language& language : languages()) {
            if (language.japanese && !HAVE_CATALOGUES) continue;
            const ProgramRun result = run(help.program, {"--help"}, {}, language.environment);
            EXPECT_EQ(result.output,
                      in_language(read_file(help.english), read_file(help.japanese), language))
                << help.english << " " << language.name;
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(result.status, 0);
        }
    }
}

// Columns on a terminal: an ASCII character takes one, every other (all of them wide in
// these texts) two.
int columns_of(const std::string& utf8_line) {
    int columns = 0;
    for (const unsigned char byte : utf8_line) {
        if (byte < 0x80) columns++;
        if (byte >= 0xc0) columns += 2;  // the first byte of a wide character
    }
    return columns;
}

// The answers that the test above holds the programs to fit an 80-column terminal.
TEST(Help, FitsEightyColumnsInEachLanguage) {
    for (const char* name :
         {"help.txt", "help.ja.txt", "usage.txt", "usage.ja.txt", "rate_help.txt",
          "rate_help.ja.txt", "rate_usage.txt", "rate_usage.ja.txt", "gen_help.txt",
          "gen_help.ja.txt", "gen_usage.txt", "gen_usage.ja.txt", "sheet_help.txt",
          "sheet_help.ja.txt", "sheet_usage.txt", "sheet_usage.ja.txt"}) {
        std::istringstream text(read_file(std::string(EXPECTED_DIR "/") + name));
        for (std::string line; std::getline(text, line);) {
            EXPECT_LE(columns_of(line), 80) << name << ": " << line;
        }
    }
}

// The generator's closing summary: its counts, its time and the seed that makes the same
// puzzles again, in each language.
TEST(GeneratorSummary, InEachLanguage) {
    const std::regex english(
        "masumekuri-gen: 2 puzzles in [0-9]+ tries?, [0-9]+\\.[0-9]{3} s \\([0-9]+\\.[0-9] puzzles "
        "a "
        "second\\); --seed 7 makes them again\n");
    const std::regex japanese(
        "masumekuri-gen: 2問を作成（試行[0-9]+回）、[0-9]+\\.[0-9]{3}秒（毎秒[0-9]+\\.[0-9]問）。"
        "--seed 7 で同じ問題をもう一度作れます\n");
    for (const Language& language : languages()) {
        if (language.japanese && !HAVE_CATALOGUES) continue;
        const ProgramRun result =
            run(GENERATOR, {"--count", "2", "--seed", "7"}, {}, language.environment);
        std::string errors = result.errors;
        if (language.shift_jis) errors = convert_encoding(errors, "UTF-8", "SHIFT_JIS");
        EXPECT_TRUE(std::regex_match(errors, language.japanese ? japanese : english))
            << language.name << ": " << errors;
        EXPECT_EQ(result.status, 0) << language.name;
    }
}

// The one message that only a terminal brings: the narration goes to a pipe, the keys
// are still read from the terminal, and the terminal is told so.
TEST(Terminal, RedirectedOutputIsToldInEachLanguage) {
    for (const Language& language : languages()) {
        if (language.japanese && !HAVE_CATALOGUES) continue;
        TerminalSetup setup;
        setup.output_to_pipe = true;
        TerminalRun terminal({PUZZLES_DIR "/singles.txt"}, language.environment, setup);
        ASSERT_TRUE(terminal.wait_for_piped("  0 9 0  0 0 0  0 0 0\n")) << language.name;
        terminal.settle();
        terminal.type("q");
        EXPECT_EQ(terminal.wait_exit(), 0);
        EXPECT_EQ(
            normalize_newlines(terminal.output()),
            in_language("masumekuri: output is redirected; keys are still read from this "
                        "terminal (A runs to the end, Q quits)\n",
                        "masumekuri: 出力はリダイレクトされています。キーは引き続きこの端末から"
                        "読みます（A で自動回答、Q で終了）\n",
                        language))
            << language.name;
    }
}

// The rater's progress line in Japanese, drawn and then cleared by as many blanks as it
// takes columns on the screen: two for each Japanese character.
TEST(Terminal, JapaneseProgressLineIsClearedByItsWidth) {
    SKIP_WITHOUT_CATALOGUES();
    std::string piece;
    while (piece.size() < (1 << 17)) piece += PUZZLE + "\n";
    RunSetup setup;
    setup.input_piped = true;
    setup.input_pieces = {piece, piece};
    setup.input_pause_ms = 1300;
    setup.errors_on_terminal = true;
    const ProgramRun result = run(RATER, {}, setup, {"LC_ALL=C.UTF-8", "LANGUAGE=ja"});
    EXPECT_EQ(result.status, 0);
    // The last time it is drawn, with the blanks over what was left of a longer one.
    const std::regex drawn("\rmasumekuri-rate: [0-9]+問、毎秒[0-9]+問 *");
    std::smatch match;
    for (std::sregex_iterator found(result.errors.begin(), result.errors.end(), drawn), end;
         found != end; ++found) {
        match = *found;
    }
    ASSERT_FALSE(match.empty()) << result.errors;
    const std::string line = match.str().substr(1);
    std::size_t columns = 0;
    for (const char byte : line) {
        const unsigned char value = static_cast<unsigned char>(byte);
        if (value < 0x80) columns++;
        if (value >= 0xE0) columns += 2;  // each of these characters takes three bytes
    }
    const std::string clear = "\r" + std::string(columns, ' ') + "\r";
    EXPECT_NE(result.errors.find(clear, match.position()), std::string::npos) << result.errors;
}

// A copy of both programs in a folder whose locale/ holds no catalogue: under a Japanese
// locale they speak English, as they do wherever the catalogue is not installed.
TEST(MissingCatalogue, FallsBackToEnglish) {
    SKIP_WITHOUT_CATALOGUES();
    const std::string folder = ::testing::TempDir() + "masumekuri-copy-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/locale").c_str(), 0755), 0);
    const std::vector<std::string> japanese = {"LC_ALL=C.UTF-8", "LANGUAGE=ja"};
    const struct {
        const char* binary;
        const char* help;
    } programs[] = {{MASUMEKURI_BINARY, EXPECTED_DIR "/help.txt"},
                    {RATE_BINARY, EXPECTED_DIR "/rate_help.txt"}};
    for (const auto& program : programs) {
        const std::string binary = program.binary;
        const std::string copied = folder + binary.substr(binary.rfind('/'));
        ASSERT_EQ(std::system(("cp '" + binary + "' '" + copied + "'").c_str()), 0);
        RunSetup setup;
        setup.env = japanese;
        EXPECT_EQ(run_program(copied, {"--help"}, setup).output, read_file(program.help));
        // The same program from the build folder does find its catalogue.
        EXPECT_NE(run_program(program.binary, {"--help"}, setup).output, read_file(program.help));
        const ProgramRun missing = run_program(copied, {MISSING}, setup);
        EXPECT_NE(missing.errors.find("cannot open " + MISSING + ": "), std::string::npos)
            << missing.errors;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// An install puts the programs in games/ and the catalogue in share/locale under one
// prefix, whichever it is: each program finds it from its own folder, and a locale/
// beside the program, as in the build folder, comes first.
TEST(InstalledCatalogue, IsFoundFromTheProgramsFolderUnderAnyPrefix) {
    SKIP_WITHOUT_CATALOGUES();
    const std::string prefix =
        ::testing::TempDir() + "masumekuri-prefix-" + std::to_string(getpid());
    const std::string build_folder =
        std::string(MASUMEKURI_BINARY).substr(0, std::string(MASUMEKURI_BINARY).rfind('/'));
    const std::string catalogue_folder = prefix + "/share/locale/ja/LC_MESSAGES";
    ASSERT_EQ(std::system(("mkdir -p '" + prefix + "/games' '" + catalogue_folder + "' && cp '" +
                           build_folder + "/locale/ja/LC_MESSAGES/masumekuri.mo' '" +
                           catalogue_folder + "'")
                              .c_str()),
              0);
    const auto installed = [&prefix](Program program) {
        const std::string built = binary(program);
        return prefix + "/games" + built.substr(built.rfind('/'));
    };
    RunSetup japanese;
    japanese.env = {"LC_ALL=C.UTF-8", "LANGUAGE=ja"};
    for (const Help& help : HELPS) {
        ASSERT_EQ(std::system(("cp '" + std::string(binary(help.program)) + "' '" +
                               installed(help.program) + "'")
                                  .c_str()),
                  0);
        EXPECT_EQ(run_program(installed(help.program), {"--help"}, japanese).output,
                  read_file(help.japanese))
            << installed(help.program);
    }
    ASSERT_EQ(mkdir((prefix + "/games/locale").c_str(), 0755), 0);
    for (const Help& help : HELPS) {
        EXPECT_EQ(run_program(installed(help.program), {"--help"}, japanese).output,
                  read_file(help.english))
            << installed(help.program) << " with an empty locale/ beside it";
    }
    std::system(("rm -rf '" + prefix + "'").c_str());
}

// File names hold any byte but "/" and 0. In a message each control character is written
// escaped, and so is each byte that is no character of the locale's set, so the message
// stays one line and the terminal never takes a name for a control sequence.
struct NameCase {
    const char* name;
    std::string bytes;
    std::string under_c;
    std::string under_utf8;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

const NameCase NAME_CASES[] = {
    {"line_feed", "line\nfeed", "line\\nfeed", "line\\nfeed"},
    {"tab_and_carriage_return", "tab\tcr\r", "tab\\tcr\\r", "tab\\tcr\\r"},
    {"escape_sequence", "red\x1b[31m", "red\\x1b[31m", "red\\x1b[31m"},
    {"bell_backspace_delete", "\a\b\x7f", "\\a\\b\\x7f", "\\a\\b\\x7f"},
    // A backslash is escaped itself, so an escape is never taken for the name's own text.
    {"backslash", "back\\slash\\n", "back\\\\slash\\\\n", "back\\\\slash\\\\n"},
    {"c1_control", "csi\xc2\x9b", "csi\\xc2\\x9b", "csi\\xc2\\x9b"},
    {"line_separator", "a\xe2\x80\xa8z", "a\\xe2\\x80\\xa8z", "a\\xe2\\x80\\xa8z"},
    {"japanese", "数独", "\\xe6\\x95\\xb0\\xe7\\x8b\\xac", "数独"},
    {"latin1", "caf\xe9", "caf\\xe9", "caf\\xe9"},
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreEscapedInBothPrograms) {
    const NameCase& c = GetParam();
    const std::string path = write_temp_file(c.bytes + ".txt", "123\n");
    const std::string shown_prefix = path.substr(0, path.size() - c.bytes.size() - 4);
    for (const auto& [environment, shown] :
         {std::pair{"LC_ALL=C", c.under_c}, std::pair{"LC_ALL=C.UTF-8", c.under_utf8}}) {
        const std::string name = shown_prefix + shown + ".txt";
        EXPECT_EQ(run(COACH, {path}, {}, {environment}).errors,
                  "masumekuri: " + name + " has 3 digits; a puzzle needs 81\n")
            << environment;
        const std::string rater = run(RATER, {path}, {}, {environment}).errors;
        EXPECT_EQ(rater.substr(0, rater.find('\n') + 1),
                  name + ":1: only 3 of 81 cells; line skipped\n")
            << environment;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Names, ::testing::ValuesIn(NAME_CASES),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.name);
                         });

// ソ is 0x83 0x5C in Shift_JIS: under a Shift_JIS locale one character, shown as it is;
// under the C locale a byte that is no character and a backslash.
TEST(Names, ShiftJisSecondByteIsNoBackslash) {
    SKIP_WITHOUT_CATALOGUES();
    const std::string path_variable = locale_path(JapaneseLocale::SHIFT_JIS);
    if (path_variable.empty()) GTEST_SKIP() << "localedef cannot build ja_JP.SJIS here";
    const std::string path = write_temp_file("\x83\x5c.txt", "12\n");
    const std::string folder = path.substr(0, path.size() - 6);
    EXPECT_EQ(run(COACH, {path}, {}, {"LC_ALL=C"}).errors,
              "masumekuri: " + folder + "\\x83\\\\.txt has 2 digits; a puzzle needs 81\n");
    EXPECT_EQ(run(COACH, {path}, {}, {path_variable, "LC_ALL=ja_JP.SJIS"}).errors,
              shift_jis("masumekuri: " + folder) + "\x83\x5c.txt" +
                  shift_jis(short_ja(DIGITS_JA, 2) + "\n"));
}

// A path of 4,000 bytes: the whole message, to its last word, in both programs.
TEST(LongPath, TheMessageIsWhole) {
    std::string folder = ::testing::TempDir() + "masumekuri-long-" + std::to_string(getpid());
    const std::string top = folder;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    while (folder.size() < 3700) {
        folder += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    const std::string path = folder + "/" + std::string(4000 - folder.size() - 5, 'f') + ".txt";
    ASSERT_EQ(path.size(), 4000u);
    ASSERT_EQ(std::system(("printf 123 > '" + path + "'").c_str()), 0);

    EXPECT_EQ(run(COACH, {path}, {}, {"LC_ALL=C"}).errors,
              "masumekuri: " + path + " has 3 digits; a puzzle needs 81\n");
    const std::string rater = run(RATER, {path}, {}, {"LC_ALL=C"}).errors;
    EXPECT_EQ(rater.substr(0, rater.find('\n') + 1),
              path + ":1: only 3 of 81 cells; line skipped\n");
    std::system(("rm -rf '" + top + "'").c_str());
}

}  // namespace
