#include "gen/options.h"

#include "platform/command_line.h"
#include "platform/messages.h"

namespace {

// TRANSLATORS: lines of at most 80 columns.
const char USAGE_TEXT[] =
    N_("usage: masumekuri-gen [--count N] [--needs singles|box-line|hidden-pairs|any]\n"
       "                      [--symmetry half-turn|none] [--seed N] [--dots]\n"
       "See masumekuri-gen --help.\n");

// TRANSLATORS: lines of at most 80 columns.
const char HELP_TEXT[] =
    N_("usage: masumekuri-gen [--count N] [--needs singles|box-line|hidden-pairs|any]\n"
       "                      [--symmetry half-turn|none] [--seed N] [--dots]\n"
       "Writes N Sudoku puzzles (default 1), one a line: 81 digits, 0 for an empty\n"
       "cell. The coach masumekuri finishes each with what --needs asks for:\n"
       "  singles       hidden and naked singles only\n"
       "  box-line      at least one box-line elimination, and no hidden pair\n"
       "  hidden-pairs  at least one hidden pair\n"
       "  any           the coach finishes it (the default)\n"
       "Each has exactly one solution and no givens to spare. With --symmetry half-turn\n"
       "(the default) the givens are symmetric under a half turn of the grid, and no\n"
       "pair of mirrored givens can be taken away without a second solution appearing;\n"
       "with --symmetry none, no single given can.\n"
       "--seed N makes the same puzzles again, on any computer; without it the summary\n"
       "on standard error names the seed used. --dots writes . for an empty cell.\n"
       "--help and --version answer and end. See masumekuri-gen(6).\n");

const char VERSION_TEXT[] = "masumekuri-gen " MASUMEKURI_VERSION "\n";

// How a mistake in a value names the words an option takes.
const char NEEDS_CHOICES[] = N_("singles, box-line, hidden-pairs or any");
const char SYMMETRY_CHOICES[] = N_("half-turn or none");

enum GenOption {
    GEN_COUNT,
    GEN_NEEDS,
    GEN_SYMMETRY,
    GEN_SEED,
    GEN_DOTS,
};

const OptionWord needs_words[] = {
    {"singles", NEEDS_SINGLES},
    {"box-line", NEEDS_BOX_LINE},
    {"hidden-pairs", NEEDS_HIDDEN_PAIRS},
    {"any", NEEDS_ANY},
    {nullptr, 0},
};

const OptionWord symmetry_words[] = {
    {"half-turn", SYMMETRY_HALF_TURN},
    {"none", SYMMETRY_NONE},
    {nullptr, 0},
};

const OptionEntry gen_options[] = {
    {"--count", GEN_COUNT, OPTION_NUMBER, nullptr, nullptr},
    {"--needs", GEN_NEEDS, OPTION_WORD, needs_words, NEEDS_CHOICES},
    {"--symmetry", GEN_SYMMETRY, OPTION_WORD, symmetry_words, SYMMETRY_CHOICES},
    {"--seed", GEN_SEED, OPTION_NUMBER, nullptr, nullptr},
    {"--dots", GEN_DOTS, OPTION_FLAG, nullptr, nullptr},
};

const CommandLine gen_command_line = {
    VERSION_TEXT, HELP_TEXT, USAGE_TEXT, gen_options, sizeof gen_options / sizeof gen_options[0],
    false,
};

}  // namespace

void read_options(int argc, char** argv, GenOptions& options) {
    OptionReader reader;
    start_options(reader, gen_command_line, argc, argv);
    OptionValue option;
    while (next_option(reader, option)) {
        // Every option named, and no default: a new one that is not taken here is a warning.
        switch (static_cast<GenOption>(option.id)) {
            case GEN_COUNT:
                options.count = option.number;
                break;
            case GEN_NEEDS:
                options.needs = static_cast<Needs>(option.word);
                break;
            case GEN_SYMMETRY:
                options.symmetry = static_cast<Symmetry>(option.word);
                break;
            case GEN_SEED:
                options.seed = option.number;
                options.seeded = true;
                break;
            case GEN_DOTS:
                options.dots = true;
                break;
        }
    }
}
