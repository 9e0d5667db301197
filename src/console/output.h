// Everything the console prints goes through here, as whole texts.
#pragma once

#include <cstddef>

#include "console/texts.h"

// Where the bytes go: standard output in the program, a buffer in the tests.
extern void (*output_sink)(const char* bytes, std::size_t length);

// Prints one text with its %d placeholders filled, in order, by the values given.
void print_text(TextId id, int a = 0, int b = 0, int c = 0, int d = 0);

void print_bytes(const char* bytes, std::size_t length);

// Writes the decimal digits of value at out (room for 11 bytes); returns how many.
std::size_t format_decimal(char* out, int value);
