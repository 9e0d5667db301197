// What every program of the project tells the person running it, in that person's
// language: gettext with English message ids (the ids themselves where there is no
// gettext, as on Windows), and one writer that formats a message whole and writes it
// as one line on standard error.
//
// Wrap each message id in _() where it is used, in N_() where it is only named (a
// table), in P_() when it holds a count; `cmake --build build --target pot` finds them
// all under src/ and regenerates po/masumekuri.pot. Include it in .cpp files only: its _
// would clash with other libraries' (GoogleMock's testing::_).
#pragma once

#include <cstdint>
#include <cstdio>  // MinGW's __MINGW_PRINTF_FORMAT

#include "platform/locale_text.h"  // display_width, for lining messages up

#ifdef MASUMEKURI_NLS
#define _(message) translated(message)
#define P_(one, more, count) translated_plural(one, more, count)
#else
#define _(message) (message)
#define P_(one, more, count) ((count) == 1 ? (one) : (more))
#endif
#define N_(message) message

// The compiler checks each format against its arguments (MinGW's printf is its own).
#if defined(__MINGW_PRINTF_FORMAT)
#define MESSAGE_FORMAT(position) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, position, position + 1)))
#elif defined(__GNUC__)
#define MESSAGE_FORMAT(position) __attribute__((format(printf, position, position + 1)))
#else
#define MESSAGE_FORMAT(position)
#endif

// The compiler checks the arguments against the message id as against the format.
#if defined(__GNUC__)
#define MESSAGE_ID(position) __attribute__((format_arg(position)))
#else
#define MESSAGE_ID(position)
#endif

// The catalogue's translation of the message id, or the id itself where it has none or
// where the translation is not safe to format with the id's arguments: each message's
// translation is used only when it takes the same conversions as the id, in the same
// order, none of them %n (which writes memory) or a numbered one. Checked once per message.
const char* translated(const char* id) MESSAGE_ID(1);

// The same for a message that holds a count, in the form the language uses for it.
const char* translated_plural(const char* one, const char* more, unsigned long count) MESSAGE_ID(1)
    MESSAGE_ID(2);

// printf's own way of writing a uint64_t (%llu), whatever its type is here.
inline unsigned long long wide(uint64_t count) {
    return count;
}

// First thing in main: the language and the character set from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and the catalogue, looked for from the program's
// own folder (locale/ beside it, then ../share/locale from games/) before the configured
// place. `program` starts each line of report().
void start_messages(const char* program);

// Called before each message line is written: the coach ends a line its output left
// open, the rater takes its progress line off the screen.
void set_message_hook(void (*before_line)());

// The message formatted from `format` (already translated), then a line feed, on
// standard error. Nothing is cut, however long the names in it. Control characters are
// written escaped (\n, \t, \x1b, ...), and so are bytes that are no character of the
// locale's set, so the message is one line and no file name can reach the terminal as
// a control sequence; on POSIX a backslash is written \\, so that an escape is never
// taken for a name's own text (on Windows it separates folders and stays as it is).
void write_message(const char* format, ...) MESSAGE_FORMAT(1);

// The same, after "PROGRAM: ".
void report(const char* format, ...) MESSAGE_FORMAT(1);

// The escape that write_message writes for one byte of a name, whatever the character
// set: "\n", "\x1b" and so on for a control byte (C0 or DEL), "\\" for a backslash on
// POSIX, and "" for any other byte, which stands as it is. `escape` holds 5 bytes.
const char* escape_of_name_byte(unsigned char byte, char escape[5]);

// Bytes on standard error as they are, for what is no message line: a usage text, the
// progress line. Every byte a program writes there goes through here.
void write_errors(const char* bytes, std::size_t length);
