// Turns the bytes a terminal sends into key codes as the PC console gives them: a key
// with a character gives its code; a key without one (arrows, page keys, function keys)
// gives 0 and, at the next read, its PC scan code. No system calls: the bytes come from
// a function, so the decoding can be tested with scripted input.
#pragma once

enum {
    WAIT_FOREVER = -1,       // timeout for the first byte of a key
    SEQUENCE_WAIT_MS = 100,  // how long the rest of an escape sequence or character may lag

    // Second code of a key without a character that has no PC scan code (an unknown escape
    // sequence, or Alt with a key). 255 is no PC scan code and no command at a pause.
    SCAN_UNKNOWN = 255,
};

// The next byte 0..255, waiting at most timeout_ms milliseconds (WAIT_FOREVER: no limit);
// -1 when none came in time or there is no more input.
using NextByte = int (*)(int timeout_ms);

// What is left over between two reads. Start with both fields -1.
struct KeyDecoder {
    NextByte next_byte;
    int pushed_back;  // a byte read past the end of a key, which begins the next one
    int second_code;  // the scan code due at the next read, after a 0
};

// One key press: its code, 0 for a key without a character (its scan code comes at the
// next call, without reading), or -1 when the input has ended.
int decode_key(KeyDecoder& decoder);
