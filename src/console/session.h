// One run of the coach: the engine it narrates, the last key read at a pause, where keys
// come from and where the output goes.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/singles.h"
#include "platform/platform.h"

// One step of the narration as it is told, for a page that draws what the text says: a
// hint's stage 1, 2 or 3 right before the stage's text, or the ending (kind HINT_SOLVED or
// HINT_NONE, stage 0, row, column and digit 0) right before the closing text.
struct HintStage {
    HintKind kind;
    int row;
    int column;
    int digit;
    int stage;
};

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
    // Told of each stage of the narration as it is told: the page draws the board and its
    // hint card from it. Nobody is told in the console.
    void (*hint_observer)(Session& session, const HintStage& stage) = nullptr;
};
