// Turns the bytes a terminal sends into key codes as the PC console gives them: a key
// with a character gives its code; a key without one (arrows, page keys, function keys,
// alone or with Shift, Ctrl or Alt) gives 0 and, at the next read, the PC's second code.
// No system calls: the bytes come from a function, so the decoding can be tested with
// scripted input.
#pragma once

#include "platform/pc_keys.h"

enum {
    WAIT_FOREVER = -1,       // timeout for the first byte of a key
    SEQUENCE_WAIT_MS = 100,  // how long the rest of an escape sequence or character may lag
};

// The next byte 0..255, waiting at most timeout_ms milliseconds (WAIT_FOREVER: no limit);
// -1 when none came in time or there is no more input.
using NextByte = int (*)(int timeout_ms);

// What is left over between two reads. Start with both fields -1.
struct KeyDecoder {
    NextByte next_byte;
    int pushed_back;  // a byte read past the end of a key, which begins the next one
    int second_code;  // the second code due at the next read, after a 0
};

// One key press: its code, 0 for a key without a character (its second code comes at the
// next call, without reading), or -1 when the input has ended.
int decode_key(KeyDecoder& decoder);
