#include "console/texts.h"

// texts_sjis.inc is texts.def converted to Shift_JIS at build time.
const char* const texts[TEXT_COUNT] = {
#define TEXT(name, text) text,
#include "texts_sjis.inc"
#undef TEXT
};
