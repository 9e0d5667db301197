// The one pause of the dialogue.
#pragma once

// The last key read at a pause, reduced to one byte; "a" or "A" there means automatic
// answering for the rest of the run.
extern unsigned char last_key;

// Where keys come from: the terminal in the program, a script in the tests.
extern int (*key_source)();

// Waits for a key: "b"/"B" shows the board and "h"/"H" the candidate table and goes on
// waiting; "q"/"Q" or a line feed ends the process; any other key returns. Returns at
// once in automatic mode.
void wait_key();
