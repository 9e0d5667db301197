// One run of the coach: the engine it narrates, the last key read at a pause, where keys
// come from and where the output goes.
#pragma once

#include <cstddef>

#include "engine/engine.h"
#include "engine/singles.h"
#include "platform/platform.h"

// Where a session's keys come from: the terminal in the program, a script in the tests.
struct KeySource {
    virtual int next_key() = 0;

  protected:
    ~KeySource() = default;
};

// Where a session's bytes go: standard output in the program, a buffer in the tests.
struct OutputSink {
    virtual void write(const char* bytes, std::size_t length) = 0;

  protected:
    ~OutputSink() = default;
};

struct TerminalKeys final : KeySource {
    int next_key() override { return read_key(); }
};
inline TerminalKeys terminal_keys;

struct StandardOutput final : OutputSink {
    void write(const char* bytes, std::size_t length) override { write_output(bytes, length); }
};
inline StandardOutput standard_output;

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

// Start one with `Session session;` and hand the search a ConsoleDialogue on it
// (console/reports.h) for the search to talk through the console; it starts silent.
struct Session : Engine {
    // The last key read at a pause, reduced to one byte; "a" or "A" there means automatic
    // answering for the rest of the run.
    unsigned char last_key = ' ';
    KeySource* key_source = &terminal_keys;      // never null
    OutputSink* output_sink = &standard_output;  // never null
    // Told of each stage of the narration as it is told: the page draws the board and its
    // hint card from it. Nobody is told in the console.
    void (*hint_observer)(Session& session, const HintStage& stage) = nullptr;
};
