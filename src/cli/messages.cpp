#include "cli/messages.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/locale_text.h"

#ifdef MASUMEKURI_NLS
#include <libintl.h>
#endif

// The coach's until a program names itself.
static const char* program_name = "masumekuri";
static void (*message_hook)() = nullptr;

#ifdef MASUMEKURI_NLS
// One catalogue for every program of the project.
static const char TEXT_DOMAIN[] = "masumekuri";

// What a format takes from its arguments, one entry per conversion and "*" for a width
// or precision read from them: "s,d,llu,". False where no translation may go: %n, a
// numbered argument (%1$s), a conversion cut short or unknown, or more than fits.
static bool argument_signature(const char* format, char* signature, std::size_t room) {
    std::size_t used = 0;
    auto add = [&](const char* text, std::size_t length) {
        if (used + length + 2 > room) return false;
        std::memcpy(signature + used, text, length);
        used += length;
        signature[used++] = ',';
        return true;
    };
    for (const char* at = std::strchr(format, '%'); at != nullptr; at = std::strchr(at, '%')) {
        at++;
        if (*at == '%') {
            at++;
            continue;
        }
        at += std::strspn(at, "-+ #0'");
        for (int part = 0; part < 2; part++) {  // the width, then the precision
            if (part == 1) {
                if (*at != '.') break;
                at++;
            }
            if (*at == '*') {
                if (!add("*", 1)) return false;
                at++;
            }
            at += std::strspn(at, "0123456789");
            if (*at == '$') return false;
        }
        const std::size_t length_modifier = std::strspn(at, "hlLqjzt");
        const char conversion = at[length_modifier];
        if (conversion == '\0' || std::strchr("diouxXeEfFgGaAcsp", conversion) == nullptr) {
            return false;
        }
        if (!add(at, length_modifier + 1)) return false;
        at += length_modifier + 1;
    }
    signature[used] = '\0';
    return true;
}

static bool takes_same_arguments(const char* id, const char* translation) {
    char wanted[256];
    char given[256];
    return argument_signature(id, wanted, sizeof wanted) &&
           argument_signature(translation, given, sizeof given) && std::strcmp(wanted, given) == 0;
}

// The translations checked so far, by where they are in the catalogue, and whether each
// takes its id's arguments. When the table is full, a new translation is checked at
// each use instead.
static struct {
    const char* translation;
    bool safe;
} checked_translations[512];

// Whether the translation is an id itself, or takes the arguments of one of the ids.
static bool is_safe_translation(const char* translation, const char* id, const char* other_id) {
    if (translation == id || translation == other_id) return true;
    const std::size_t slots = sizeof checked_translations / sizeof checked_translations[0];
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(translation) >> 3) % slots;
    for (std::size_t probe = 0; probe < slots; probe++, slot = (slot + 1) % slots) {
        if (checked_translations[slot].translation == translation) {
            return checked_translations[slot].safe;
        }
        if (checked_translations[slot].translation == nullptr) break;
    }
    const bool safe = takes_same_arguments(id, translation) ||
                      (other_id != nullptr && takes_same_arguments(other_id, translation));
    if (checked_translations[slot].translation == nullptr) {
        checked_translations[slot].translation = translation;
        checked_translations[slot].safe = safe;
    }
    return safe;
}
#endif

const char* translated(const char* id) {
#ifdef MASUMEKURI_NLS
    const char* translation = gettext(id);
    return is_safe_translation(translation, id, nullptr) ? translation : id;
#else
    return id;
#endif
}

const char* translated_plural(const char* one, const char* more, unsigned long count) {
    const char* english = count == 1 ? one : more;
#ifdef MASUMEKURI_NLS
    const char* translation = ngettext(one, more, count);
    return is_safe_translation(translation, one, more) ? translation : english;
#else
    return english;
#endif
}

void start_messages(const char* program) {
    program_name = program;
    use_users_locale();
#ifdef MASUMEKURI_NLS
    bindtextdomain(TEXT_DOMAIN, find_catalogue_folder("locale", MASUMEKURI_LOCALEDIR_FROM_PROGRAM,
                                                      MASUMEKURI_LOCALEDIR));
    textdomain(TEXT_DOMAIN);
#endif
}

void set_message_hook(void (*before_line)()) {
    message_hook = before_line;
}

// A line goes out in pieces of this size; all but the longest lines in one.
static struct {
    char bytes[4096];
    std::size_t length;
} piece;

void write_errors(const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stderr);
}

static void write_piece() {
    write_errors(piece.bytes, piece.length);
    piece.length = 0;
}

static void put(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; i++) {
        if (piece.length == sizeof piece.bytes) write_piece();
        piece.bytes[piece.length++] = bytes[i];
    }
}

// \a \b \t \n \v \f \r for bytes 7 to 13, as C writes them; \xNN for any other. Returns
// the length, at most 4.
static std::size_t format_byte_escape(unsigned char byte, char* escape) {
    static const char letters[] = "abtnvfr";
    static const char hex[] = "0123456789abcdef";
    escape[0] = '\\';
    if (byte >= 7 && byte <= 13) {
        escape[1] = letters[byte - 7];
        return 2;
    }
    escape[1] = 'x';
    escape[2] = hex[byte >> 4];
    escape[3] = hex[byte & 15];
    return 4;
}

static void put_escaped_byte(unsigned char byte) {
    char escape[4];
    put(escape, format_byte_escape(byte, escape));
}

static void put_escaped(const char* text, std::size_t length) {
    std::mbstate_t state = std::mbstate_t();
    for (std::size_t at = 0; at < length;) {
        bool escaped;
        const std::size_t size = next_name_character(text + at, length - at, state, escaped);
        if (!escaped) {
            put(text + at, size);
        } else if (text[at] == '\\') {
            put("\\\\", 2);
        } else {
            for (std::size_t i = 0; i < size; i++) {
                put_escaped_byte(static_cast<unsigned char>(text[at + i]));
            }
        }
        at += size;
    }
}

const char* escape_of_name_byte(unsigned char byte, char escape[5]) {
    if (byte == '\\' && name_backslash_escaped()) return "\\\\";
    if (byte >= 0x20 && byte != 0x7F) return "";
    escape[format_byte_escape(byte, escape)] = '\0';
    return escape;
}

// Formatted whole: in a static buffer when it fits (every message but those with very
// long names), else in one allocated for it, so that nothing is ever cut.
static void write_line(bool named, const char* format, std::va_list arguments) {
    static char formatted[4096];
    std::va_list again;
    va_copy(again, arguments);
    const int needed = std::vsnprintf(formatted, sizeof formatted, format, arguments);
    std::size_t length = needed > 0 ? static_cast<std::size_t>(needed) : 0;
    const char* text = formatted;
    char* allocated = nullptr;
    if (length >= sizeof formatted) {
        allocated = static_cast<char*>(std::malloc(length + 1));
        if (allocated != nullptr) {
            std::vsnprintf(allocated, length + 1, format, again);
            text = allocated;
        } else {
            length = sizeof formatted - 1;  // out of memory: the most there is room for
        }
    }
    va_end(again);
    if (message_hook != nullptr) message_hook();
    if (named) {
        put(program_name, std::strlen(program_name));
        put(": ", 2);
    }
    put_escaped(text, length);
    put("\n", 1);
    write_piece();
    std::free(allocated);
}

void write_message(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    write_line(false, format, arguments);
    va_end(arguments);
}

void report(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    write_line(true, format, arguments);
    va_end(arguments);
}
