#include "gen/options.h"

#include <cstring>

#include "gen/messages.h"

enum OptionName {
    OPTION_COUNT,
    OPTION_NEEDS,
    OPTION_SYMMETRY,
    OPTION_SEED,
    OPTION_DOTS,
    OPTION_HELP,
    OPTION_VERSION,
};

struct KnownOption {
    const char* name;
    OptionName option;
    bool takes_value;
};

static const KnownOption known_options[] = {
    {"--count", OPTION_COUNT, true},       {"--needs", OPTION_NEEDS, true},
    {"--symmetry", OPTION_SYMMETRY, true}, {"--seed", OPTION_SEED, true},
    {"--dots", OPTION_DOTS, false},        {"--help", OPTION_HELP, false},
    {"--version", OPTION_VERSION, false},
};

struct Choice {
    const char* word;
    int value;
};

static const Choice needs_choices[] = {
    {"singles", NEEDS_SINGLES},
    {"box-line", NEEDS_BOX_LINE},
    {"hidden-pairs", NEEDS_HIDDEN_PAIRS},
    {"any", NEEDS_ANY},
};

static const Choice symmetry_choices[] = {
    {"half-turn", SYMMETRY_HALF_TURN},
    {"none", SYMMETRY_NONE},
};

// The option whose name is the first `length` bytes of `argument`, or null.
static const KnownOption* find_option(const char* argument, std::size_t length) {
    for (const KnownOption& known : known_options) {
        if (std::strlen(known.name) == length && std::strncmp(known.name, argument, length) == 0) {
            return &known;
        }
    }
    return nullptr;
}

// Decimal digits only, no sign, and no more than 64 bits hold.
static bool read_number(const char* text, uint64_t& number) {
    if (*text == '\0') return false;
    number = 0;
    for (const char* c = text; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(*c - '0');
        if (number > (UINT64_MAX - digit) / 10) return false;
        number = number * 10 + digit;
    }
    return true;
}

template <std::size_t N>
static bool read_choice(const Choice (&choices)[N], const char* text, int& value) {
    for (const Choice& choice : choices) {
        if (std::strcmp(choice.word, text) == 0) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

static OptionsResult take_value(const KnownOption& known, const char* value, GenOptions& options) {
    int choice = 0;
    switch (known.option) {
        case OPTION_COUNT:
            if (!read_number(value, options.count)) {
                report(_(BAD_NUMBER), known.name, value);
                return OPTIONS_BAD;
            }
            break;
        case OPTION_SEED:
            if (!read_number(value, options.seed)) {
                report(_(BAD_NUMBER), known.name, value);
                return OPTIONS_BAD;
            }
            options.seeded = true;
            break;
        case OPTION_NEEDS:
            if (!read_choice(needs_choices, value, choice)) {
                report(_(BAD_CHOICE), known.name, _(NEEDS_CHOICES), value);
                return OPTIONS_BAD;
            }
            options.needs = static_cast<Needs>(choice);
            break;
        default:
            if (!read_choice(symmetry_choices, value, choice)) {
                report(_(BAD_CHOICE), known.name, _(SYMMETRY_CHOICES), value);
                return OPTIONS_BAD;
            }
            options.symmetry = static_cast<Symmetry>(choice);
            break;
    }
    return OPTIONS_RUN;
}

OptionsResult read_options(int argc, char** argv, GenOptions& options) {
    for (int i = 1; i < argc; i++) {
        const char* const argument = argv[i];
        if (argument[0] != '-' || argument[1] == '\0') {
            report(_(UNEXPECTED_ARGUMENT), argument);
            return OPTIONS_BAD;
        }
        // "--name=value", or "--name value" for an option that takes one.
        const char* const equals = std::strchr(argument, '=');
        const std::size_t name_length =
            equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
        const KnownOption* const known = find_option(argument, name_length);
        if (known == nullptr) {
            report(_(UNKNOWN_OPTION), argument);
            return OPTIONS_BAD;
        }
        const char* value = equals != nullptr ? equals + 1 : nullptr;

        if (!known->takes_value) {
            if (value != nullptr) {
                report(_(UNWANTED_VALUE), known->name);
                return OPTIONS_BAD;
            }
            if (known->option == OPTION_HELP) return OPTIONS_HELP;
            if (known->option == OPTION_VERSION) return OPTIONS_VERSION;
            options.dots = true;
            continue;
        }
        if (value == nullptr && i + 1 < argc) value = argv[++i];
        if (value == nullptr) {
            report(_(MISSING_VALUE), known->name);
            return OPTIONS_BAD;
        }
        if (take_value(*known, value, options) == OPTIONS_BAD) return OPTIONS_BAD;
    }
    return OPTIONS_RUN;
}
