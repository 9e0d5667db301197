// What the programs ask of the operating system beyond the C library: who they are, what
// their streams are, and how a stop asked from outside reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The computer's memory in bytes (RAM, swap aside); 0 when it cannot be told.
uint64_t physical_memory_size();

// This process's id, to tell apart two runs that start at the same moment.
uint64_t process_id();

// Whether the stream is a terminal (a console on Windows).
bool is_terminal(std::FILE* stream);

// Standard output and standard error are one terminal (a Windows process has one
// console): what goes to either shows on the same screen, in the order written.
bool errors_share_output_terminal();

// Every byte as it is: no CR LF turned into LF, and no end at a byte 26 (Ctrl+Z). Streams
// are that way already on POSIX.
void set_binary_mode(std::FILE* stream);

// Opens the named file for reading, every byte as it is (binary), or in text mode where
// the system has one (Windows: CR LF arrives as LF, a byte 26 ends the file); the file is
// not handed on to programs started later. On failure "cannot open NAME: REASON" on
// standard error, and null.
std::FILE* open_file_for_reading(const char* path, bool text_mode);

// A byte offset in a file, 64 bits on every system (a long is 32 bits on Windows).
using FilePosition = int64_t;

// Where the stream is in its file; -1 when it has no position (a pipe, a terminal).
FilePosition stream_position(std::FILE* stream);

// Moves the stream to `position`; false when it cannot.
bool seek_stream(std::FILE* stream, FilePosition position);

// The size of the stream's regular file, for a progress line; 0 for anything else.
uint64_t regular_file_size(std::FILE* stream);

// Fills `buffer` with what is at hand: a regular file through stdio, as much as it holds;
// a terminal or a pipe with one read of what has arrived, so that a typed line is taken
// when it is typed and one end-of-file key at the start of a line ends the input. 0 at
// the end of the input or after a failure; `error` is then the failure's errno (EIO when
// there is none), 0 at a plain end.
std::size_t read_some_bytes(std::FILE* stream, unsigned char* buffer, std::size_t size, int& error);

// From here on an interrupt (Ctrl+C) or a request to terminate is only noted, so that a
// long run can end at a whole step and say how far it came. A write or a read that the
// signal finds waiting (on a pipe nobody reads, on a terminal) is cut short instead, and
// `end_run` is called with the signal at once; it must not return. Output cut short
// stays so: what is written after it is dropped.
void note_stop_signals(void (*end_run)(int signal));

// The signal noted since, or 0.
int stop_signal_noted();

// Ends the process by `signal`, as if it had never been caught, so that the shell sees
// how the run ended.
[[noreturn]] void end_by_signal(int signal);
