#include "platform/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/exit_status.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"

namespace {

// What is wrong with the arguments: one line, followed by the usage.
const char UNKNOWN_OPTION[] = N_("unknown option %s");
const char UNEXPECTED_ARGUMENT[] = N_("unexpected argument %s");
const char MISSING_VALUE[] = N_("a value must follow %s");
const char UNWANTED_VALUE[] = N_("%s takes no value");
const char BAD_NUMBER[] = N_("%s takes a whole number from 0 to 18446744073709551615, not \"%s\"");
// TRANSLATORS: the option, the words it takes (as its program lists them), the value given.
const char BAD_CHOICE[] = N_("%s takes %s, not \"%s\"");

// The usage after the line that named the mistake; the run ends.
[[noreturn]] void fail_usage(const CommandLine& line) {
    const char* usage = _(line.usage);
    write_errors(usage, std::strlen(usage));
    exit_process(EXIT_RUN_FAILED);
}

// A whole answer on standard output; a write that fails ends the run with its reason.
[[noreturn]] void answer(const char* text) {
    write_standard_output(text, std::strlen(text));
    exit_process(EXIT_OK);
}

bool is_option(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

// Whether the first `length` bytes of `argument` are the option `name`.
bool names(const char* argument, std::size_t length, const char* name) {
    return std::strlen(name) == length && std::strncmp(name, argument, length) == 0;
}

// The table's option whose name is the first `length` bytes of `argument`, or null.
const OptionEntry* find_option(const CommandLine& line, const char* argument, std::size_t length) {
    for (std::size_t i = 0; i < line.option_count; i++) {
        if (names(argument, length, line.options[i].name)) return &line.options[i];
    }
    return nullptr;
}

// Decimal digits only, no sign, and no more than 64 bits hold.
bool read_number(const char* text, uint64_t& number) {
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

bool read_word(const OptionWord* words, const char* text, int& value) {
    for (const OptionWord* word = words; word->word != nullptr; word++) {
        if (std::strcmp(word->word, text) == 0) {
            value = word->value;
            return true;
        }
    }
    return false;
}

// Checks `value` as `entry` wants it and keeps it in `option`; a bad one ends the run.
void take_value(const CommandLine& line, const OptionEntry& entry, const char* value,
                OptionValue& option) {
    switch (entry.kind) {
        case OPTION_FLAG:
            if (value == nullptr) return;
            report(_(UNWANTED_VALUE), entry.name);
            break;
        case OPTION_NUMBER:
            if (value != nullptr && read_number(value, option.number)) return;
            if (value != nullptr) report(_(BAD_NUMBER), entry.name, value);
            break;
        case OPTION_WORD:
            if (value != nullptr && read_word(entry.words, value, option.word)) return;
            if (value != nullptr) report(_(BAD_CHOICE), entry.name, _(entry.word_list), value);
            break;
        case OPTION_TEXT:
            option.text = value;
            if (value != nullptr) return;
            break;
    }
    if (value == nullptr) report(_(MISSING_VALUE), entry.name);
    fail_usage(line);
}

}  // namespace

void start_options(OptionReader& reader, const CommandLine& line, int argc, char** argv) {
    reader = OptionReader{&line, argc, argv, 1, 0, false};
}

bool next_option(OptionReader& reader, OptionValue& option) {
    const CommandLine& line = *reader.line;
    while (reader.next < reader.argc) {
        char* const argument = reader.argv[reader.next++];
        if (!reader.options_ended && std::strcmp(argument, "--") == 0) {
            reader.options_ended = true;
            continue;
        }
        if (reader.options_ended || !is_option(argument)) {
            if (!line.takes_operands) {
                report(_(UNEXPECTED_ARGUMENT), argument);
                fail_usage(line);
            }
            // Never ahead of the argument being read, so nothing unread is overwritten.
            reader.argv[++reader.operand_count] = argument;
            continue;
        }
        const char* const equals = std::strchr(argument, '=');
        const std::size_t name_length =
            equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
        const char* value = equals != nullptr ? equals + 1 : nullptr;
        // Every program's own two, answered here.
        const bool help = names(argument, name_length, "--help");
        const bool version = names(argument, name_length, "--version");
        if ((help || version) && value != nullptr) {
            report(_(UNWANTED_VALUE), help ? "--help" : "--version");
            fail_usage(line);
        }
        if (help) answer(_(line.help));
        if (version) answer(line.version);

        const OptionEntry* const entry = find_option(line, argument, name_length);
        if (entry == nullptr) {
            report(_(UNKNOWN_OPTION), argument);
            fail_usage(line);
        }
        if (entry->kind != OPTION_FLAG && value == nullptr && reader.next < reader.argc) {
            value = reader.argv[reader.next++];
        }
        option = OptionValue{entry->id, 0, 0, nullptr};
        take_value(line, *entry, value, option);
        return true;
    }
    return false;
}

int read_operands(const CommandLine& line, int argc, char** argv) {
    OptionReader reader;
    start_options(reader, line, argc, argv);
    OptionValue never;
    next_option(reader, never);  // a table without options: reads to the end
    return reader.operand_count;
}
