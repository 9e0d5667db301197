// The option reader shared by the four programs, on a table of its own: the values it
// takes in every form, the operands it gathers ("--" included, when it follows a "--"),
// and each mistake it refuses, with the same three lines on standard error.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The ids the table gives its options. read_line prints them as numbers in "id:value", so
// TEST_COUNT reads as "0" and TEST_QUIET as "4".
enum TestOption { TEST_COUNT, TEST_KIND, TEST_FIELDS, TEST_TITLE, TEST_QUIET };

// Each entry gives a word, its value, its help text or null, and a flag. "old" is set apart by its
// flag: it is still accepted and reads as 3, but usage shows only one|two. Help lists only "one",
// the one word with help text. The all-null entry ends the list.
const OptionWord KIND_WORDS[] = {
    {"one", 1, "the first", false},
    {"two", 2, nullptr, false},
    {"old", 3, nullptr, true},
    {nullptr, 0, nullptr, false},
};

// Each row gives a name, an id, a kind, the value's placeholder, help, the least and greatest
// number (only --count uses these, 2 to 40) and the words. The 5 in both CommandLine tables below
// is this row count.
const OptionEntry TEST_OPTIONS[] = {
    {"--count", TEST_COUNT, OPTION_NUMBER, "N", "how many", 2, 40, nullptr},
    {"--kind", TEST_KIND, OPTION_WORD, "KIND", "which", 0, 0, KIND_WORDS},
    {"--fields", TEST_FIELDS, OPTION_WORD_LIST, "LIST", "which, in order", 0, 0, KIND_WORDS},
    {"--title", TEST_TITLE, OPTION_TEXT, "TEXT", "a title", 0, 0, nullptr},
    {"--quiet", TEST_QUIET, OPTION_FLAG, nullptr, "says less", 0, 0, nullptr},
};

// The operand text "[FILE]..." appears in usage. Where it is null, as in WITHOUT_OPERANDS, any
// operand is refused as "unexpected argument".
const CommandLine WITH_OPERANDS = {
    "tester", "9.9.9", "[FILE]...", "Tests.\n", "More.\n", TEST_OPTIONS, 5,
};
const CommandLine WITHOUT_OPERANDS = {
    "tester", "9.9.9", nullptr, "Tests.\n", nullptr, TEST_OPTIONS, 5,
};

// What the reader made of a command line: each option as "id:value", then the operands.
struct ReadLine {
    std::vector<std::string> options;
    std::vector<std::string> operands;
};

// args is taken by value so that argv can point into its strings, which live until this returns. A
// flag gets an empty value, so --quiet reads as "4:".
ReadLine read_line(const CommandLine& line, std::vector<std::string> args) {
    args.insert(args.begin(), "tester");
    std::vector<char*> argv;
    // &arg[0] gives the writable char* an argv holds. The pointers stay valid because args is not
    // resized after this loop.
    for (std::string& arg : args) argv.push_back(&arg[0]);
    OptionReader reader;
    start_options(reader, line, static_cast<int>(argv.size()), argv.data());
    ReadLine read;
    OptionValue option;
    while (next_option(reader, option)) {
        std::string value;
        if (option.id == TEST_COUNT) value = std::to_string(option.number);
        if (option.id == TEST_KIND) value = std::to_string(option.word);
        if (option.id == TEST_FIELDS || option.id == TEST_TITLE) value = option.text;
        read.options.push_back(std::to_string(option.id) + ":" + value);
    }
    // The reader leaves its operands at argv[1] to argv[operand_count] in the order given, which
    // is why "a" and "b" come out in order with options between them.
    for (int i = 1; i <= reader.operand_count; i++) read.operands.push_back(reader.argv[i]);
    return read;
}

struct Reading {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> options;
    std::vector<std::string> operands;
};

// Gives gtest the case's name when it prints a parameter in a failure message.
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

class Readings : public ::testing::TestWithParam<Reading> {};

TEST_P(Readings, GiveTheOptionsInOrderAndTheOperands) {
    const Reading& reading = GetParam();
    const ReadLine read = read_line(WITH_OPERANDS, reading.args);
    EXPECT_EQ(read.options, reading.options);
    EXPECT_EQ(read.operands, reading.operands);
}

// Rows: name, arguments after the program name, expected options, expected operands. The first
// "--" ends the options even after an operand ("a", "--", "--count", "--" gives three operands). A
// "--" that follows an option needing a value is that value, and options go on after it.
const Reading READINGS[] = {
    {"nothing", {}, {}, {}},
    {"value_after_a_space", {"--count", "7"}, {"0:7"}, {}},
    {"value_after_equals", {"--count=40"}, {"0:40"}, {}},
    {"least_number", {"--count", "2"}, {"0:2"}, {}},
    {"word", {"--kind", "two"}, {"1:2"}, {}},
    {"old_word_still_taken", {"--kind=old"}, {"1:3"}, {}},
    {"word_list_as_given", {"--fields", "two,one,two"}, {"2:two,one,two"}, {}},
    {"text_that_starts_with_a_dash", {"--title", "-x"}, {"3:-x"}, {}},
    {"empty_text", {"--title="}, {"3:"}, {}},
    {"flag", {"--quiet"}, {"4:"}, {}},
    {"each_in_order", {"--quiet", "--count", "3", "--count=4"}, {"4:", "0:3", "0:4"}, {}},
    {"operands_among_options", {"a", "--quiet", "b"}, {"4:"}, {"a", "b"}},
    {"dash_alone_is_an_operand", {"-"}, {}, {"-"}},
    {"double_dash_ends_the_options", {"--", "--quiet", "-"}, {}, {"--quiet", "-"}},
    {"second_double_dash_is_an_operand", {"--", "--"}, {}, {"--"}},
    {"double_dash_after_an_operand", {"a", "--", "--count", "--"}, {}, {"a", "--count", "--"}},
    {"double_dash_as_a_value", {"--title", "--", "--quiet"}, {"3:--", "4:"}, {}},
};

// Names each instantiated case after its row, so a failure reads as
// CommandLine/Readings.GiveTheOptionsInOrderAndTheOperands/word.
INSTANTIATE_TEST_SUITE_P(CommandLine, Readings, ::testing::ValuesIn(READINGS),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                             return std::string(info.param.name);
                         });

// The first line is 76 columns. Adding " [--quiet]" would make it 86, past 80, so the rest wraps
// under an indent of 14, the width of "usage: tester ".
const char USAGE[] =
    "usage: tester [--count N] [--kind one|two] [--fields one,two] [--title TEXT]\n"
    "              [--quiet] [FILE]...\n"
    "See tester --help for more.\n";

TEST(CommandLineUsage, IsPrintedFromTheTableAndWrappedAt80Columns) {
    ::testing::internal::CaptureStderr();
    write_usage(WITH_OPERANDS);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), USAGE);
}

TEST(CommandLineHelp, ListsEachOptionWithItsHelpAndTheWordsWithTheirs) {
    // Every help text starts in column 21, two spaces past "  --help, --version". WITHOUT_OPERANDS
    // drops [FILE]... from the usage.
    char help[4096];
    format_help(WITHOUT_OPERANDS, help, sizeof help);
    EXPECT_STREQ(help,
                 "usage: tester [--count N] [--kind one|two] [--fields one,two] [--title TEXT]\n"
                 "              [--quiet]\n"
                 "Tests.\n"
                 "\n"
                 "  --count N          how many\n"
                 "  --kind KIND        which\n"
                 "      one            the first\n"
                 "  --fields LIST      which, in order\n"
                 "      one            the first\n"
                 "  --title TEXT       a title\n"
                 "  --quiet            says less\n"
                 "  --help, --version  this text; the version\n");
}

struct Mistake {
    const char* name;
    const CommandLine* line;
    std::vector<std::string> args;
    const char* said;  // the first line, after "PROGRAM: "
};

void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

class Mistakes : public ::testing::TestWithParam<Mistake> {};

// A regular expression that matches `text` as it is.
std::string literally(const std::string& text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Each mistake ends the run with status 2 and the same three parts on standard error:
// what is wrong, the usage, the line naming --help.
TEST_P(Mistakes, NameTheMistakeThenTheUsageThenHelp) {
    const Mistake& mistake = GetParam();
    // WITHOUT_OPERANDS has no "[FILE]...", so its second usage line ends at [--quiet].
    const std::string usage = mistake.line == &WITH_OPERANDS
                                  ? USAGE
                                  : "usage: tester [--count N] [--kind one|two] [--fields "
                                    "one,two] [--title TEXT]\n"
                                    "              [--quiet]\n"
                                    "See tester --help for more.\n";
    // EXPECT_EXIT runs read_line in a child process. "^[^\n]*: " takes whatever program name
    // begins the first line, and the anchors demand that standard error hold exactly the three
    // parts. The parentheses make "\n" + usage a std::string before `said`, a const char*, is
    // added.
    EXPECT_EXIT(read_line(*mistake.line, mistake.args), ::testing::ExitedWithCode(2),
                "^[^\n]*: " + literally(mistake.said + ("\n" + usage)) + "$");
}

// 18446744073709551616 is 2^64, one past the largest 64-bit unsigned value, so it must be refused
// rather than wrap. "+3" is refused though 3 is in range, and so is an empty word between two
// commas.
const Mistake MISTAKES[] = {
    {"unknown_option", &WITH_OPERANDS, {"--counts", "3"}, "unknown option --counts"},
    {"short_option", &WITH_OPERANDS, {"-q"}, "unknown option -q"},
    {"missing_value", &WITH_OPERANDS, {"--count"}, "a value must follow --count"},
    {"value_for_a_flag", &WITH_OPERANDS, {"--quiet=yes"}, "--quiet takes no value"},
    {"value_for_help", &WITH_OPERANDS, {"--help=all"}, "--help takes no value"},
    {"number_below_the_least",
     &WITH_OPERANDS,
     {"--count", "1"},
     "--count takes a whole number from 2 to 40, not \"1\""},
    {"number_above_the_greatest",
     &WITH_OPERANDS,
     {"--count=41"},
     "--count takes a whole number from 2 to 40, not \"41\""},
    {"number_with_a_sign",
     &WITH_OPERANDS,
     {"--count", "+3"},
     "--count takes a whole number from 2 to 40, not \"+3\""},
    {"number_past_64_bits",
     &WITH_OPERANDS,
     {"--count", "18446744073709551616"},
     "--count takes a whole number from 2 to 40, not \"18446744073709551616\""},
    {"unknown_word",
     &WITH_OPERANDS,
     {"--kind", "three"},
     "--kind takes one of one|two, not \"three\""},
    {"unknown_word_in_a_list",
     &WITH_OPERANDS,
     {"--fields", "one,three"},
     "--fields takes some of one,two, separated by commas, not \"one,three\""},
    {"empty_word_in_a_list",
     &WITH_OPERANDS,
     {"--fields", "one,,two"},
     "--fields takes some of one,two, separated by commas, not \"one,,two\""},
    {"operand_where_none_is_taken", &WITHOUT_OPERANDS, {"a"}, "unexpected argument a"},
    {"double_dash_operand_where_none_is_taken",
     &WITHOUT_OPERANDS,
     {"--", "--"},
     "unexpected argument --"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Mistakes, ::testing::ValuesIn(MISTAKES),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             return std::string(info.param.name);
                         });

TEST(CommandLineWords, AreGivenOneAtATimeInTheOrderGiven) {
    const char* cursor = "two,one,old";
    std::vector<int> values;
    int value;
    while (next_listed_word(TEST_OPTIONS[TEST_FIELDS], cursor, value)) values.push_back(value);
    EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));
}

}  // namespace
