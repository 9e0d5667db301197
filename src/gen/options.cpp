/*
 * Turns the arguments of masumekuri-gen into a GenOptions. The option table and the word lists for
 * --needs and --symmetry describe the command line to the shared reader, and read_options copies
 * each value the reader hands back into its field, so a later option overwrites an earlier one.
 * Once every argument is read, a --givens that the chosen class and symmetry cannot reach ends the
 * run with a message and the usage. Only after that, when --max-tries was not given, is the bound
 * derived from the measured reach, the givens and the count.
 */
#include "gen/options.h"

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/version.h"
#include "gen/reach.h"
#include "platform/platform.h"

namespace {

// TRANSLATORS: lines of at most 80 columns.
const char ABOUT[] =
    N_("Writes N Sudoku puzzles, one a line: 81 digits, 0 for an empty cell. Each has\n"
       "exactly one solution, and the coach masumekuri finishes it with what --needs\n"
       "asks for. Without --givens no given is to spare: no pair of mirrored givens\n"
       "(with --symmetry none, no single given) can be taken away without a second\n"
       "solution appearing. With --givens N, givens of the solution are put back until\n"
       "there are N, keeping the symmetry and what --needs asks for: the puzzle is\n"
       "easier, and no longer minimal.\n");

// TRANSLATORS: lines of at most 80 columns.
const char MORE[] =
    N_("Without --seed the summary on standard error names the seed used.\n"
       "See masumekuri-gen(6).\n");

// Ids handed back in option.id; each one has its own case in the switch of read_options.
enum GenOption {
    GEN_COUNT,
    GEN_NEEDS,
    GEN_SYMMETRY,
    GEN_GIVENS,
    GEN_SEED,
    GEN_DOTS,
    GEN_JOBS,
    GEN_MAX_TRIES,
};

// The classes of the lesson sheet, one to one.
const OptionWord NEEDS_WORDS[] = {
    {"singles", NEEDS_SINGLES, N_("basic moves only"), false},
    {"box-line", NEEDS_BOX_LINE, N_("box-line, and no twins"), false},
    {"twins", NEEDS_TWINS_NO_BOX_LINE, N_("twins (a hidden pair), and no box-line"), false},
    {"both", NEEDS_BOTH, N_("box-line and twins"), false},
    {"any", NEEDS_ANY, N_("whatever the coach finishes (the default)"), false},
    // At least one twins report, box-line or not, as before there were classes.
    {"hidden-pairs", NEEDS_SOME_TWINS, nullptr, true},
    {nullptr, 0, nullptr, false},
};

// Ended, like NEEDS_WORDS, by an entry whose word is nullptr, which word_of stops at.
const OptionWord SYMMETRY_WORDS[] = {
    {"half-turn", SYMMETRY_HALF_TURN, N_("givens mirrored by a half turn (the default)"), false},
    {"none", SYMMETRY_NONE, N_("no symmetry"), false},
    {nullptr, 0, nullptr, false},
};

// The two numbers after each help text are 17 and 81 for --givens and 1 and 1024 for --jobs, the
// bounds of the number accepted; the word options and the flag leave them at 0.
const OptionEntry GEN_OPTIONS[] = {
    {"--count", GEN_COUNT, OPTION_NUMBER, N_("N"), N_("puzzles to write (default 1)"), 0,
     UINT64_MAX, nullptr},
    {"--needs", GEN_NEEDS, OPTION_WORD, N_("KIND"), N_("what the coach needs to finish each:"), 0,
     0, NEEDS_WORDS},
    {"--symmetry", GEN_SYMMETRY, OPTION_WORD, N_("KIND"), N_("where the givens stand:"), 0, 0,
     SYMMETRY_WORDS},
    {"--givens", GEN_GIVENS, OPTION_NUMBER, N_("N"),
     N_("givens in each puzzle, put back after the dig"), 17, 81, nullptr},
    {"--seed", GEN_SEED, OPTION_NUMBER, N_("N"), N_("makes the same puzzles again, anywhere"), 0,
     UINT64_MAX, nullptr},
    {"--dots", GEN_DOTS, OPTION_FLAG, nullptr, N_("writes . for an empty cell"), 0, 0, nullptr},
    {"--jobs", GEN_JOBS, OPTION_NUMBER, N_("N"),
     N_("tries made at once (default: one a processor)"), 1, 1024, nullptr},
    {"--max-tries", GEN_MAX_TRIES, OPTION_NUMBER, N_("N"),
     N_("ends the run after N tries (default: far beyond need)"), 1, UINT64_MAX, nullptr},
};

// The option count comes from sizeof, so an entry added to GEN_OPTIONS is counted with no other
// edit.
const CommandLine GEN_COMMAND_LINE = {
    "masumekuri-gen",
    MASUMEKURI_VERSION,
    nullptr,
    ABOUT,
    MORE,
    GEN_OPTIONS,
    sizeof GEN_OPTIONS / sizeof GEN_OPTIONS[0],
};

// Returns the first word in list order whose value matches, or nullptr from the terminator when
// none does.
const char* word_of(const OptionWord* words, int value) {
    while (words->word != nullptr && words->value != value) words++;
    return words->word;
}

// Puzzles of each class and symmetry reach only so many givens: a request outside that is
// refused at once, rather than tried without end.
void refuse_givens_out_of_reach(const GenOptions& options) {
    // 0 is the default when no --givens was given: the puzzle stays as dug, and any class and
    // symmetry accept that.
    if (options.givens == 0) return;
    const GivensReach& reach = givens_reach(options.needs, options.symmetry);
    // Both ends are inclusive, and they are the counts at least one try in a hundred reaches:
    // box-line with half-turn accepts 24 to 53, so --givens 54 is refused.
    if (options.givens >= reach.lowest && options.givens <= reach.highest) return;
    report(_("--givens %d is out of reach for --needs %s with --symmetry %s: its puzzles have %d "
             "to %d givens"),
           options.givens, word_of(NEEDS_WORDS, options.needs),
           word_of(SYMMETRY_WORDS, options.symmetry), reach.lowest, reach.highest);
    write_usage(GEN_COMMAND_LINE);
    // The run ends here, so read_options never returns with givens out of reach.
    exit_process(EXIT_RUN_FAILED);
}

}  // namespace

void read_options(int argc, char** argv, GenOptions& options) {
    OptionReader reader;
    start_options(reader, GEN_COMMAND_LINE, argc, argv);
    OptionValue option;
    while (next_option(reader, option)) {
        // Every option named, and no default: a new one that is not taken here is a warning.
        switch (static_cast<GenOption>(option.id)) {
            case GEN_COUNT:
                options.count = option.number;
                break;
            case GEN_NEEDS:
                // option.word is the value field of the chosen OptionWord, so "hidden-pairs" gives
                // NEEDS_SOME_TWINS.
                options.needs = static_cast<Needs>(option.word);
                break;
            case GEN_SYMMETRY:
                options.symmetry = static_cast<Symmetry>(option.word);
                break;
            case GEN_GIVENS:
                // Narrowed to int, which the table's 17 to 81 bound keeps in range.
                options.givens = static_cast<int>(option.number);
                break;
            case GEN_SEED:
                options.seed = option.number;
                // Needed because 0 is both the default seed and a seed the user may give.
                options.seeded = true;
                break;
            case GEN_DOTS:
                options.dots = true;
                break;
            case GEN_JOBS:
                options.jobs = static_cast<int>(option.number);
                break;
            case GEN_MAX_TRIES:
                options.max_tries = option.number;
                break;
        }
    }
    refuse_givens_out_of_reach(options);
    // 0 means --max-tries was not given, since the table asks for at least 1. With any, half-turn,
    // no --givens and a count of 1, the average is 1.3 tries, a hundred times that is 130, and the
    // floor of 1000 wins.
    if (options.max_tries == 0) {
        options.max_tries = default_max_tries(givens_reach(options.needs, options.symmetry),
                                              options.givens, options.count);
    }
}
