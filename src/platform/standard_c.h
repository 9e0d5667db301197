// Platform pieces that need only the C library, shared by every platform.
#pragma once

#include <cstddef>

// "masumekuri: cannot write the output: REASON" on standard error; ends the run.
[[noreturn]] void fail_output(const char* reason);

// Bytes to standard output through stdio; a failed write ends the run.
void write_standard_output(const char* bytes, std::size_t length);

// Called by write_output with each text: whether it left the line open.
void note_output_line(const char* bytes, std::size_t length);

// The last text written to standard output left its line open (no line feed at its end,
// and no message on a shared terminal has ended the line since).
bool output_line_is_open();

// The line is ended by other means (a line feed to the terminal itself).
void note_output_line_ended();

// Set by start_output as the hook of every message: when standard error and standard
// output are one terminal and the output left its line open, a line feed first, so
// that the message stands on a line of its own.
void end_open_output_line();

// The handler that note_stop_signals puts on each stop signal (platform/system.h), and
// what is to end the run when a stop cuts a read or a write short.
void note_signal(int signal);
void set_stop_action(void (*end_run)(int signal));

// After a read or a write failed: when a stop signal cut it short, the run ends as
// note_stop_signals was told; else this returns.
void end_run_if_stopped(int error);
