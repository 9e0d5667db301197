// The command line of every program: a table of the program's own options, one reader
// that applies it, and the operands left over.
//
// "--name value" and "--name=value" both give an option its value; "--" ends the options
// and "-" alone is an operand (standard input). The reader answers --help and --version
// itself and ends the run; a mistake (an unknown option, a missing or bad value, an
// operand where the program takes none) is named on standard error, followed by the
// program's usage, and ends the run with EXIT_RUN_FAILED, nothing on standard output.
#pragma once

#include <cstddef>
#include <cstdint>

enum OptionKind {
    OPTION_FLAG,    // no value
    OPTION_NUMBER,  // a whole number, 0 to 2^64-1
    OPTION_WORD,    // one of a list of words
    OPTION_TEXT,    // any text
};

// One word an OPTION_WORD option takes, and what the program makes of it.
struct OptionWord {
    const char* word;
    int value;
};

struct OptionEntry {
    const char* name;  // "--count"
    int id;            // the program's own name for the option
    OptionKind kind;
    // OPTION_WORD: the words it takes, ended by {nullptr, 0}, and how a message names
    // them, as a message id (N_): "half-turn or none".
    const OptionWord* words;
    const char* word_list;
};

struct CommandLine {
    const char* version;  // --version's whole answer: "masumekuri-gen 1.0.0\n"
    const char* help;     // --help's answer, a message id (N_), on standard output
    const char* usage;    // after a mistake, a message id (N_), on standard error
    const OptionEntry* options;
    std::size_t option_count;
    bool takes_operands;  // otherwise an operand is a mistake
};

// An option as read, with its value checked.
struct OptionValue {
    int id;
    uint64_t number;   // OPTION_NUMBER
    int word;          // OPTION_WORD: the word's value
    const char* text;  // OPTION_TEXT: the text as given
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
