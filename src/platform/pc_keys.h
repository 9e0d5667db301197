// The codes the PC console gives for the keys without a character, with and without a
// modifier: 0, then a second code at the next read. Both platforms take them from here,
// so a key does the same thing at a pause wherever it is typed.
#pragma once

// The keys of the table; each gives 0 and its second code, but Tab alone, a character.
enum PcKey {
    PC_HOME,
    PC_UP,
    PC_PAGE_UP,
    PC_LEFT,
    PC_RIGHT,
    PC_END,
    PC_DOWN,
    PC_PAGE_DOWN,
    PC_INSERT,
    PC_DELETE,
    PC_F1,  // F1..F12 follow one another
    PC_F12 = PC_F1 + 11,
    PC_TAB,
    PC_KEY_COUNT
};

// Held modifiers, as bits. They are xterm's: its modifier parameter is 1 plus these.
enum KeyModifier {
    MODIFIER_SHIFT = 1,
    MODIFIER_ALT = 2,
    MODIFIER_CTRL = 4,
};

enum {
    // The second code of Ctrl+2 (Ctrl+@), which a terminal sends as the byte 0.
    SCAN_CTRL_2 = 3,
    // Second code of a key without a character that the PC console has no code for (an
    // unknown escape sequence, or Alt with a character). 255 is no command at a pause.
    SCAN_UNKNOWN = 255,
};

// One key press: its code and, after a 0, the second code due at the next read (-1 when
// there is none).
struct KeyCodes {
    int code;
    int second;
};

// The codes of a table key with the modifiers held. Ctrl wins over Alt and Alt over
// Shift, as on the PC; Shift changes only the function keys and Tab.
KeyCodes pc_key_codes(PcKey key, int modifiers);
