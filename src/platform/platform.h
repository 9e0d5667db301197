// The console's part of the operating system: its output, the puzzle file read byte by
// byte, one key at a time, and the end of the process. Each system implements it in a
// folder of its own (posix/, windows/, and web/ for the page); system.h says what the
// programs ask beyond that, and utf8_text.h, pc_keys.h and standard_c.h are pieces the
// systems share. What every program shares that no system decides (the command line, the
// messages, the progress line, the exit statuses) is cli/'s.
#pragma once

#include <cstddef>

#include "cli/exit_status.h"

// Output ---------------------------------------------------------------------------
// Called once, after start_messages (cli/messages.h): standard output is unbuffered
// when it is a terminal (each text is on screen before the next key is awaited), buffered
// otherwise. A closed standard output ends the run at once, as a failed write does.
void start_output();

// Writes one whole text (never split inside a character) to standard output. A write
// that fails ends the run: "masumekuri: cannot write the output: REASON" on standard
// error (cli/messages.h writes every message) and EXIT_RUN_FAILED. (A broken pipe
// ends it by SIGPIPE, as it ends any program.)
void write_output(const char* bytes, std::size_t length);

// Writes out what standard output holds back in its buffer (a file or a pipe), so that
// it is there before the program waits for a key; a failure ends the run as above.
void flush_output();

// Puzzle file ----------------------------------------------------------------------
// A byte 26 (Ctrl+Z) ends a puzzle file, as it does a text file on the original console:
// for the coach's reader, and for a collection read the coach's way.
enum { END_OF_FILE_MARK = 26 };

// Opens the one puzzle file; the path is kept for messages, so it must last (argv does).
// On failure the reason goes to standard error and there is no stream: every read then
// gives end of input at once.
void open_puzzle_stream(const char* path);

// Takes standard input as the puzzle file.
void open_puzzle_standard_input();

// The next byte, 0..255, or -1 at end of input. A byte 26 (Ctrl+Z) ends the input, as
// a file read in text mode does. A read that fails puts the reason on standard error
// and ends the input.
int read_puzzle_byte();

// The puzzle's name in messages: its path, or "standard input" in the user's language.
const char* puzzle_stream_name();

// 1 when there is no stream (none was opened, or the open failed) or a read from it
// failed, so its end says nothing about the puzzle; else 0.
int puzzle_stream_failed();

// Keys -----------------------------------------------------------------------------
// One key press from the terminal itself, not from standard input: its character
// code; 0 and then a scan code at the next read for a key without a character; -1
// when there is no terminal to read.
int read_key();

// When the last text left its line open on the terminal the program runs in, a line
// feed to that terminal itself, not to standard output: the shell's prompt that follows
// the run starts a line of its own. Called at the end of a run that no quit key ended.
void end_open_line_on_terminal();

// Exit -----------------------------------------------------------------------------
// Writes out pending output, puts the terminal back as it was, and ends the process.
// Output that cannot be written turns any status into EXIT_RUN_FAILED.
[[noreturn]] void exit_process(int status);
