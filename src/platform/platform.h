// The four things the program needs from its operating system: formatted output,
// byte-wise reading of the puzzle file, a one-key read, and process exit.
#pragma once

#include <cstddef>

// Output ---------------------------------------------------------------------------
// Called once, first thing: standard output is unbuffered when it is a terminal (each
// text is on screen before the next key is awaited), buffered otherwise.
void start_output();

// Writes one whole text (never split inside a character) to standard output.
void write_output(const char* bytes, std::size_t length);

// Writes out what standard output holds back in its buffer (a file or a pipe), so that
// it is there before the program waits for a key.
void flush_output();

// One line of English for the person running the program, on standard error.
void write_error_line(const char* text);

// Puzzle file ----------------------------------------------------------------------
// Opens the one puzzle file. On failure the reason goes to standard error and there
// is no stream: every read then gives end of input at once.
void open_puzzle_stream(const char* path);

// The next byte, 0..255, or -1 at end of input. A byte 26 (Ctrl+Z) ends the input, as
// a file read in text mode does.
int read_puzzle_byte();

// Keys -----------------------------------------------------------------------------
// One key press from the terminal itself, not from standard input: its character
// code; 0 and then a scan code at the next read for a key without a character; -1
// when there is no terminal to read.
int read_key();

// Exit -----------------------------------------------------------------------------
// Writes out pending output, puts the terminal back as it was, and ends the process.
[[noreturn]] void exit_process(int status);
