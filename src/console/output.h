// Everything the console prints goes through here, as whole texts.
#pragma once

#include <cstddef>

#include "console/session.h"
#include "console/texts.h"

// Prints one text with its %d placeholders filled, in order, by the values given.
void print_text(Session& session, TextId id, int a = 0, int b = 0, int c = 0, int d = 0);

void print_bytes(Session& session, const char* bytes, std::size_t length);

// Writes the decimal digits of value at out (room for 11 bytes); returns how many.
std::size_t format_decimal(char* out, int value);
