#include "cli/command_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"

namespace {

// What is wrong with the arguments: one line, followed by the usage.
const char UNKNOWN_OPTION[] = N_("unknown option %s");
const char UNEXPECTED_ARGUMENT[] = N_("unexpected argument %s");
const char MISSING_VALUE[] = N_("a value must follow %s");
const char UNWANTED_VALUE[] = N_("%s takes no value");
// TRANSLATORS: the option, its least and its greatest value, the value given.
const char BAD_NUMBER[] = N_("%s takes a whole number from %llu to %llu, not \"%s\"");
// TRANSLATORS: the option, the words it takes (as the usage lists them), the value given.
const char BAD_CHOICE[] = N_("%s takes one of %s, not \"%s\"");
const char BAD_LIST[] = N_("%s takes some of %s, separated by commas, not \"%s\"");

// TRANSLATORS: the last line after a mistake; %s is the program.
const char SEE_HELP[] = N_("See %s --help for more.\n");
// TRANSLATORS: starts the usage; the lines after it line up under the program's name.
const char USAGE_START[] = N_("usage: ");
// TRANSLATORS: --help's line for the two options every program has, lined up with the
// program's own options above it.
const char HELP_AND_VERSION[] = N_("this text; the version");

enum { LINE_COLUMNS = 80, USAGE_MAX = 1024, HELP_MAX = 8192 };

// Text appended to a buffer that never overflows (what does not fit is left out).
struct TextBuffer {
    char* text;
    std::size_t size;
    std::size_t length;
};

void append(TextBuffer& buffer, const char* format, ...) MESSAGE_FORMAT(2);
void append(TextBuffer& buffer, const char* format, ...) {
    if (buffer.length + 1 >= buffer.size) return;
    va_list arguments;
    va_start(arguments, format);
    const int written =
        std::vsnprintf(buffer.text + buffer.length, buffer.size - buffer.length, format, arguments);
    va_end(arguments);
    if (written < 0) return;
    const std::size_t room = buffer.size - buffer.length - 1;
    buffer.length +=
        static_cast<std::size_t>(written) < room ? static_cast<std::size_t>(written) : room;
}

void append_spaces(TextBuffer& buffer, int count) {
    for (int i = 0; i < count; i++) append(buffer, " ");
}

bool takes_words(const OptionEntry& entry) {
    return entry.kind == OPTION_WORD || entry.kind == OPTION_WORD_LIST;
}

// The words the entry lists, between `separator`s: "half-turn|none".
void append_words(TextBuffer& buffer, const OptionEntry& entry, const char* separator) {
    bool first = true;
    for (const OptionWord* word = entry.words; word->word != nullptr; word++) {
        if (word->old) continue;
        append(buffer, "%s%s", first ? "" : separator, word->word);
        first = false;
    }
}

// "[--needs singles|box-line]", "[--count N]", "[--dots]".
void append_usage_item(TextBuffer& buffer, const OptionEntry& entry) {
    append(buffer, "[%s", entry.name);
    if (takes_words(entry)) {
        append(buffer, " ");
        append_words(buffer, entry, entry.kind == OPTION_WORD ? "|" : ",");
    } else if (entry.kind != OPTION_FLAG) {
        append(buffer, " %s", _(entry.value_name));
    }
    append(buffer, "]");
}

// The usage, wrapped at 80 columns, the lines after the first lined up after the
// program's name.
void format_usage(const CommandLine& line, TextBuffer& buffer) {
    append(buffer, "%s%s", _(USAGE_START), line.program);
    const int indent = display_width(_(USAGE_START)) + static_cast<int>(std::strlen(line.program));
    int column = indent;
    const std::size_t items = line.option_count + (line.operands != nullptr ? 1 : 0);
    for (std::size_t i = 0; i < items; i++) {
        char item_text[USAGE_MAX] = "";
        TextBuffer item = {item_text, sizeof item_text, 0};
        if (i < line.option_count) {
            append_usage_item(item, line.options[i]);
        } else {
            append(item, "%s", _(line.operands));
        }
        const int width = display_width(item_text);
        if (column + 1 + width > LINE_COLUMNS) {
            append(buffer, "\n");
            append_spaces(buffer, indent);
            column = indent;
        }
        append(buffer, " %s", item_text);
        column += 1 + width;
    }
    append(buffer, "\n");
}

// What follows a mistake: the usage, then the line naming --help; the run ends.
[[noreturn]] void fail_usage(const CommandLine& line) {
    write_usage(line);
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

// The word of the first `length` bytes of `text`, old words included.
bool read_word(const OptionWord* words, const char* text, std::size_t length, int& value) {
    for (const OptionWord* word = words; word->word != nullptr; word++) {
        if (names(text, length, word->word)) {
            value = word->value;
            return true;
        }
    }
    return false;
}

bool read_word_list(const OptionWord* words, const char* text) {
    for (;;) {
        const char* const comma = std::strchr(text, ',');
        const std::size_t length =
            comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
        int value;
        if (!read_word(words, text, length, value)) return false;
        if (comma == nullptr) return true;
        text = comma + 1;
    }
}

void report_bad_word(const OptionEntry& entry, const char* value) {
    char words[USAGE_MAX] = "";
    TextBuffer buffer = {words, sizeof words, 0};
    append_words(buffer, entry, entry.kind == OPTION_WORD ? "|" : ",");
    report(_(entry.kind == OPTION_WORD ? BAD_CHOICE : BAD_LIST), entry.name, words, value);
}

// Checks `value` as `entry` wants it and keeps it in `option`; a bad one ends the run.
void take_value(const CommandLine& line, const OptionEntry& entry, const char* value,
                OptionValue& option) {
    if (entry.kind == OPTION_FLAG) {
        if (value == nullptr) return;
        report(_(UNWANTED_VALUE), entry.name);
        fail_usage(line);
    }
    if (value == nullptr) {
        report(_(MISSING_VALUE), entry.name);
        fail_usage(line);
    }
    option.text = value;
    switch (entry.kind) {
        case OPTION_FLAG:
        case OPTION_TEXT:
            return;
        case OPTION_NUMBER:
            if (read_number(value, option.number) && option.number >= entry.minimum &&
                option.number <= entry.maximum) {
                return;
            }
            report(_(BAD_NUMBER), entry.name, wide(entry.minimum), wide(entry.maximum), value);
            break;
        case OPTION_WORD:
            if (read_word(entry.words, value, std::strlen(value), option.word)) return;
            report_bad_word(entry, value);
            break;
        case OPTION_WORD_LIST:
            if (read_word_list(entry.words, value)) return;
            report_bad_word(entry, value);
            break;
    }
    fail_usage(line);
}

// "  --count N", the left column of an option's line in --help.
void format_option_name(const OptionEntry& entry, TextBuffer& buffer) {
    append(buffer, "  %s", entry.name);
    if (entry.kind != OPTION_FLAG) append(buffer, " %s", _(entry.value_name));
}

// An option's line, or a word's, with its help lined up at `column`.
void append_help_line(TextBuffer& buffer, const char* left, int column, const char* help) {
    append(buffer, "%s", left);
    const int width = display_width(left);
    append_spaces(buffer, width < column ? column - width : 1);
    append(buffer, "%s\n", _(help));
}

void format_options(const CommandLine& line, TextBuffer& buffer) {
    int column = static_cast<int>(std::strlen("  --help, --version")) + 2;
    for (std::size_t i = 0; i < line.option_count; i++) {
        char name[USAGE_MAX] = "";
        TextBuffer left = {name, sizeof name, 0};
        format_option_name(line.options[i], left);
        const int width = display_width(name) + 2;
        if (width > column) column = width;
    }
    for (std::size_t i = 0; i < line.option_count; i++) {
        const OptionEntry& entry = line.options[i];
        char name[USAGE_MAX] = "";
        TextBuffer left = {name, sizeof name, 0};
        format_option_name(entry, left);
        append_help_line(buffer, name, column, entry.help);
        if (!takes_words(entry)) continue;
        for (const OptionWord* word = entry.words; word->word != nullptr; word++) {
            if (word->old || word->help == nullptr) continue;
            char word_text[USAGE_MAX] = "";
            TextBuffer word_left = {word_text, sizeof word_text, 0};
            append(word_left, "      %s", word->word);
            append_help_line(buffer, word_text, column, word->help);
        }
    }
    append_help_line(buffer, "  --help, --version", column, HELP_AND_VERSION);
}

}  // namespace

void write_usage(const CommandLine& line) {
    char usage[USAGE_MAX] = "";
    TextBuffer buffer = {usage, sizeof usage, 0};
    format_usage(line, buffer);
    append(buffer, _(SEE_HELP), line.program);
    write_errors(usage, std::strlen(usage));
}

void format_help(const CommandLine& line, char* out, std::size_t size) {
    out[0] = '\0';
    TextBuffer buffer = {out, size, 0};
    format_usage(line, buffer);
    append(buffer, "%s\n", _(line.about));
    format_options(line, buffer);
    if (line.more != nullptr) append(buffer, "\n%s", _(line.more));
}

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
            if (line.operands == nullptr) {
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
        if (help) {
            static char help_text[HELP_MAX];
            format_help(line, help_text, sizeof help_text);
            answer(help_text);
        }
        if (version) {
            char version_line[256];
            std::snprintf(version_line, sizeof version_line, "%s %s\n", line.program, line.version);
            answer(version_line);
        }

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

bool next_listed_word(const OptionEntry& entry, const char*& cursor, int& value) {
    if (cursor == nullptr || *cursor == '\0') return false;
    const char* const comma = std::strchr(cursor, ',');
    const std::size_t length =
        comma != nullptr ? static_cast<std::size_t>(comma - cursor) : std::strlen(cursor);
    const bool found = read_word(entry.words, cursor, length, value);
    cursor = comma != nullptr ? comma + 1 : cursor + length;
    return found;
}
