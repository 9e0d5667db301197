// What the page's platform adds to platform/platform.h.
#pragma once

// Takes `text` (0-terminated, kept by the caller for the session) as the puzzle file.
void open_puzzle_text(const char* text);
