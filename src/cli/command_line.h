// The command line of every program: a table of the program's own options, each with its
// help beside it, one reader that applies it, and the operands left over. The usage line
// and the list of options in --help are printed from the table.
//
// "--name value" and "--name=value" both give an option its value; "--" ends the options
// and "-" alone is an operand (standard input). The reader answers --help and --version
// itself and ends the run; a mistake (an unknown option, a missing or bad value, an
// operand where the program takes none) ends the run with EXIT_RUN_FAILED and nothing on
// standard output, after three things on standard error: the mistake, the usage, and a
// line naming --help.
#pragma once

#include <cstddef>
#include <cstdint>

enum OptionKind {
    OPTION_FLAG,       // no value
    OPTION_NUMBER,     // a whole number from the entry's minimum to its maximum
    OPTION_WORD,       // one of a list of words
    OPTION_WORD_LIST,  // some of a list of words, separated by commas: "name,date"
    OPTION_TEXT,       // any text
};

// One word an OPTION_WORD or OPTION_WORD_LIST option takes, and what the program makes of
// it. `help` (N_) says what it asks for, on a line of its own in --help (or nullptr for
// none). An old word, kept for old command lines, is taken but listed nowhere.
struct OptionWord {
    const char* word;
    int value;
    const char* help;
    bool old;
};

struct OptionEntry {
    const char* name;  // "--count"
    int id;            // the program's own name for the option
    OptionKind kind;
    // How the usage names the value of OPTION_NUMBER and OPTION_TEXT (N_): "N", "TEXT".
    // Word options show their words.
    const char* value_name;
    const char* help;  // N_: --help's line beside the option
    uint64_t minimum;  // OPTION_NUMBER
    uint64_t maximum;
    const OptionWord*
        words;  // OPTION_WORD, OPTION_WORD_LIST: ended by {nullptr, 0, nullptr, false}
};

struct CommandLine {
    const char* program;  // "masumekuri-gen"
    const char* version;  // MASUMEKURI_VERSION
    // The operands after the options in the usage (N_): "[FILE]..."; nullptr when the
    // program takes none, and an operand is a mistake.
    const char* operands;
    // --help: the usage, `about`, the options with their help, then `more`; each a message
    // id (N_) of whole lines.
    const char* about;
    const char* more;
    const OptionEntry* options;
    std::size_t option_count;
};

// An option as read, with its value checked.
struct OptionValue {
    int id;
    uint64_t number;   // OPTION_NUMBER
    int word;          // OPTION_WORD: the word's value
    const char* text;  // OPTION_TEXT and OPTION_WORD_LIST: the text as given
};

struct OptionReader {
    const CommandLine* line;
    int argc;
    char** argv;
    int next;            // the argument to look at next
    int operand_count;   // operands met so far, gathered at argv[1], argv[2], ...
    bool options_ended;  // a "--" has been met
};

void start_options(OptionReader& reader, const CommandLine& line, int argc, char** argv);

// The next of the program's own options, in the order given: true with `option` filled,
// or false when none is left. Operands met on the way are gathered, in their order, at
// the front of argv: when this returns false they are reader.argv[1] to
// reader.argv[reader.operand_count].
bool next_option(OptionReader& reader, OptionValue& option);

// For a program with no options of its own: answers --help and --version, ends the run on
// any other option, and returns how many operands there are, gathered at argv[1], argv[2],
// and so on.
int read_operands(const CommandLine& line, int argc, char** argv);

// The words of an OPTION_WORD_LIST value that the reader took, one at a time, in the
// order given: true with `value` set, false after the last. `cursor` starts at the text.
bool next_listed_word(const OptionEntry& entry, const char*& cursor, int& value);

// The usage (wrapped at 80 columns) and the line naming --help, on standard error: what
// follows a mistake. For a program that finds a mistake of its own after the reader.
void write_usage(const CommandLine& line);

// --help's whole text, as the reader prints it; `out` holds `size` bytes.
void format_help(const CommandLine& line, char* out, std::size_t size);
