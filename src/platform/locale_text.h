// What the messages (cli/messages.h) need of the system: the user's locale, where the
// message catalogues are, and how the characters of a name and of a line are told apart.
// It sits under the rest of the platform, which reports its own failures through the
// messages, and needs nothing of the project.
#pragma once

#include <cstddef>
#include <cwchar>

// Takes the user's locale, its character set with it, where the program runs in it
// (POSIX); the Windows programs stay in the C locale and write code page bytes.
void use_users_locale();

// Where to look for the message catalogues: `beside` or `from_program`, relative to the
// running program's own folder, where nobody but root and the user could have put it (by
// its real path), else `configured`.
const char* find_catalogue_folder(const char* beside, const char* from_program,
                                  const char* configured);

// Whether a backslash in a name is written escaped, "\\" (POSIX), or stands as it is,
// between folders (Windows).
bool name_backslash_escaped();

// The length of the character that starts at `text`, of `left` bytes, and whether it is
// written escaped in a name: a control character, a backslash where one is escaped, or a
// byte that starts no character, which counts as one.
std::size_t next_name_character(const char* text, std::size_t left, std::mbstate_t& state,
                                bool& escaped);

// How many terminal columns the text takes: a wide character, as Japanese ones are, two.
int display_width(const char* text);
