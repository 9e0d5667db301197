// Platform pieces that need only the C library, shared by every platform.
#pragma once

// A byte 26 (Ctrl+Z) ends a puzzle file, as it does a text file on the original console.
enum { END_OF_FILE_MARK = 26 };

// "masumekuri: cannot open PATH: REASON" on standard error, the reason from errno.
void report_open_failure(const char* path);
