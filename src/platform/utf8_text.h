// Text in the character set of the user's locale (translated messages, arguments) written
// as UTF-8, for output that is UTF-8 whatever the locale, such as a web page.
#pragma once

#include <cstddef>

// Where bytes go, with the context the writer keeps.
typedef void (*WriteBytes)(void* context, const char* bytes, std::size_t length);

// Writes `text` converted to UTF-8 through `write` (with `context`), in pieces that never split a
// character. A byte that starts no character of the locale's set becomes U+FFFD, so what
// is written is always valid UTF-8. Call after start_messages (cli/messages.h).
void write_as_utf8(const char* text, WriteBytes write, void* context);
