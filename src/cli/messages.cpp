#include "cli/messages.h"

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef MASUMEKURI_NLS
#include <libintl.h>
#endif

// The coach's until a program names itself.
static const char* program_name = "masumekuri";
static void (*message_hook)() = nullptr;

#ifdef MASUMEKURI_NLS
// One catalogue for every program of the project.
static const char TEXT_DOMAIN[] = "masumekuri";

enum { PATH_ROOM = 4096 };
static char catalogue_path[2 * PATH_ROOM];

static bool is_folder(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether only root and the user running the program can change what the folder holds:
// it and every folder above it belong to one of them, the folder can be written by
// nobody else, and a folder above it only where it is sticky (as /tmp is), so that
// nobody else can rename or remove what is in it. `path` is a real path, with no
// symbolic link or "..".
static bool is_trusted_folder(char* path) {
    const uid_t user = geteuid();
    bool above = false;
    for (;;) {
        struct stat status;
        if (stat(path[0] != '\0' ? path : "/", &status) != 0 || !S_ISDIR(status.st_mode)) {
            return false;
        }
        if (status.st_uid != 0 && status.st_uid != user) return false;
        const bool others_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (others_write && !(above && (status.st_mode & S_ISVTX) != 0)) return false;
        if (path[0] == '\0') return true;
        *std::strrchr(path, '/') = '\0';
        above = true;
    }
}

// The catalogues are looked for from the running program's own folder first: in
// "locale" beside it, as in the build folder, where they are built; then where an
// install puts them, which leads from the games folder to the locale folder whatever the
// prefix (--prefix, a package's /usr); else in the place the build was configured for.
// A folder found beside the program is used only where nobody else could have put it
// there (a copy of the program under /tmp has a share/locale beside it that anyone can
// make), and then by its real path, which nobody else can lead elsewhere.
static const char* catalogue_folder() {
    char program[PATH_ROOM];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length >= PATH_ROOM) return MASUMEKURI_LOCALEDIR;
    program[length] = '\0';
    char* last_slash = std::strrchr(program, '/');
    if (last_slash == nullptr) return MASUMEKURI_LOCALEDIR;
    *last_slash = '\0';
    static const char* const relative_folders[] = {"locale", MASUMEKURI_LOCALEDIR_FROM_PROGRAM};
    for (const char* relative : relative_folders) {
        char found[2 * PATH_ROOM];
        std::snprintf(found, sizeof found, "%s/%s", program, relative);
        if (!is_folder(found) || realpath(found, catalogue_path) == nullptr) continue;
        char checked[sizeof catalogue_path];
        std::memcpy(checked, catalogue_path, sizeof checked);
        if (is_trusted_folder(checked)) return catalogue_path;
    }
    return MASUMEKURI_LOCALEDIR;
}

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
#ifndef _WIN32
    // Also the character set, which decides below what a name's bytes are.
    std::setlocale(LC_ALL, "");
#endif
#ifdef MASUMEKURI_NLS
    bindtextdomain(TEXT_DOMAIN, catalogue_folder());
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

#ifdef _WIN32
static const bool BACKSLASH_ESCAPED = false;

// Windows: the program runs in the C locale and its names are code page bytes, whose
// second bytes are never control codes; a backslash separates folders.
static std::size_t next_character(const char* text, std::size_t, std::mbstate_t&, bool& escaped) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    escaped = byte < 0x20 || byte == 0x7F;
    return 1;
}
#else
static const bool BACKSLASH_ESCAPED = true;

// The length of the character that starts at `text` in the locale's set, and whether it
// is written escaped: a control character (C0, DEL, C1, the Unicode line separators), a
// backslash, or a byte that starts no character, which counts as one.
static std::size_t next_character(const char* text, std::size_t left, std::mbstate_t& state,
                                  bool& escaped) {
    wchar_t character;
    const std::size_t length = std::mbrtowc(&character, text, left, &state);
    if (length == 0 || length > left) {  // (size_t)-1 and -2 too: no character here
        state = std::mbstate_t();
        escaped = true;
        return 1;
    }
    escaped = std::iswcntrl(static_cast<wint_t>(character)) || (length == 1 && text[0] == '\\');
    return length;
}
#endif

static void put_escaped(const char* text, std::size_t length) {
    std::mbstate_t state = std::mbstate_t();
    for (std::size_t at = 0; at < length;) {
        bool escaped;
        const std::size_t size = next_character(text + at, length - at, state, escaped);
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
    if (byte == '\\' && BACKSLASH_ESCAPED) return "\\\\";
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

int display_width(const char* text) {
    std::size_t left = std::strlen(text);
#ifdef _WIN32
    return static_cast<int>(left);
#else
    int width = 0;
    std::mbstate_t state = std::mbstate_t();
    while (left > 0) {
        wchar_t character;
        std::size_t length = std::mbrtowc(&character, text, left, &state);
        int columns = 1;
        if (length == 0 || length > left) {
            state = std::mbstate_t();
            length = 1;
        } else {
            columns = wcwidth(character);
        }
        width += columns > 0 ? columns : 0;
        text += length;
        left -= length;
    }
    return width;
#endif
}
