#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"

// Buffer for standard output when it is a file or a pipe; static, so nothing is
// allocated for it.
static char output_buffer[8192];

// The texts are code page 932 bytes. A terminal that expects UTF-8 gets them
// converted; anything else (a Shift_JIS terminal, a file, a pipe) gets them as they are.
static const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);
static iconv_t to_utf8 = NO_CONVERSION;
static char converted[1024];  // a text is at most a few hundred bytes; longer ones go in parts

static bool is_utf8(const char* codeset, std::size_t length) {
    return (length == 5 && strncasecmp(codeset, "UTF-8", 5) == 0) ||
           (length == 4 && strncasecmp(codeset, "UTF8", 4) == 0);
}

// The locale name the character set comes from: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty.
static const char* ctype_locale_name() {
    static const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* variable : variables) {
        const char* name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') return name;
    }
    return "";
}

// For a locale that is named but not installed (forwarded over ssh, a container without
// locales), the codeset written in its name: language_TERRITORY.CODESET@modifier.
static bool locale_name_says_utf8() {
    const char* codeset = std::strchr(ctype_locale_name(), '.');
    if (codeset == nullptr) return false;
    codeset++;
    return is_utf8(codeset, std::strcspn(codeset, "@"));
}

static bool terminal_expects_utf8() {
    // The character set comes from the environment (LC_ALL, LC_CTYPE, LANG), as every
    // program takes it. Asked of a locale object of its own, so the answer never depends
    // on what the program's messages set.
    const locale_t from_environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (from_environment == static_cast<locale_t>(0)) return locale_name_says_utf8();
    const char* codeset = nl_langinfo_l(CODESET, from_environment);
    const bool utf8 = is_utf8(codeset, std::strlen(codeset));
    freelocale(from_environment);
    return utf8;
}

void start_output() {
    set_message_hook(end_open_output_line);
    // With standard output closed, the puzzle file or the terminal opened later would take
    // its place, and the narration would go there. Nothing could be written anyway.
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0) fail_output(std::strerror(errno));
    if (isatty(STDOUT_FILENO)) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        if (terminal_expects_utf8()) to_utf8 = iconv_open("UTF-8", "CP932");
    } else {
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    }
}

// Converts one of the program's texts (code page 932) into `converted` and writes it, in
// parts if it does not fit. A byte that is no CP932 (or a lead byte left alone at the
// end) goes out as it is, so nothing is ever dropped.
static void write_cp932_as_utf8(const char* bytes, std::size_t length) {
    char* in = const_cast<char*>(bytes);  // iconv's prototype; it does not write there
    std::size_t in_left = length;
    char* out = converted;
    std::size_t out_left = sizeof converted;
    while (in_left > 0) {
        if (iconv(to_utf8, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) break;
        const bool buffer_full = errno == E2BIG;
        if (buffer_full || out_left == 0) {
            write_standard_output(converted, sizeof converted - out_left);
            out = converted;
            out_left = sizeof converted;
            if (buffer_full) continue;
        }
        *out++ = *in++;
        out_left--;
        in_left--;
    }
    write_standard_output(converted, sizeof converted - out_left);
}

void write_output(const char* bytes, std::size_t length) {
    note_output_line(bytes, length);
    if (to_utf8 != NO_CONVERSION) {
        write_cp932_as_utf8(bytes, length);
    } else {
        write_standard_output(bytes, length);
    }
}
