// The program's texts, as Shift_JIS bytes; the readable table is texts.def.
#pragma once

enum TextId {
#define TEXT(name, text) name,
#include "console/texts.def"
#undef TEXT
    TEXT_COUNT
};

extern const char* const texts[TEXT_COUNT];
