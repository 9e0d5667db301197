// One run of the coach: the engine it narrates, the last key read at a pause, where keys
// come from and where the output goes.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/singles.h"
#include "platform/platform.h"

// Start one with `Session session;` and set session.hint_dialogue = &console_dialogue
// (console/reports.h) for the search to talk through the console; it starts silent.
struct Session : Engine {
    // The last key read at a pause, reduced to one byte; "a" or "A" there means automatic
    // answering for the rest of the run.
    unsigned char last_key = ' ';
    // Where keys come from: the terminal in the program, a script in the tests.
    int (*key_source)() = read_key;
    // Where the bytes go: standard output in the program, a buffer in the tests.
    void (*output_sink)(const char* bytes, std::size_t length) = write_output;
    // Told of each hint as its narration starts, before the turn's pause: the page lights
    // its cells from it. Nobody is told in the console.
    void (*hint_observer)(Session& session, HintKind kind, int row, int column,
                          int digit) = nullptr;
};
