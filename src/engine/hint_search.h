// The next step for the current position: solved, a single, or nothing.
#pragma once

#include "engine/engine.h"
#include "engine/singles.h"

// The next hint for the engine's position. When no single is left, it pauses, announces an
// advanced puzzle and shows each elimination's report through the engine's dialogue.
HintKind find_hint(Engine& engine, int& row, int& column, int& digit);

// The narration's loop, for the coach and for the rating alike: finds each hint and, once
// `take_hint(kind, row, column, digit)` has been called with it, places its digit; hint
// after hint until the puzzle is complete or no hint is left. Returns that ending,
// HINT_SOLVED or HINT_NONE. `take_hint` is where the user of the loop narrates the hint, or
// counts it, on what it holds itself.
template <typename TakeHint>
HintKind follow_hints(Engine& engine, TakeHint take_hint) {
    for (;;) {
        int row = 0;
        int column = 0;
        int digit = 0;
        const HintKind kind = find_hint(engine, row, column, digit);
        if (kind == HINT_SOLVED || kind == HINT_NONE) return kind;
        take_hint(kind, row, column, digit);
        place_digit(engine, row, column, digit);
    }
}
