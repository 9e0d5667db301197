#include "platform/posix/key_decoder.h"

enum { ESCAPE = 27 };

// The PC console's scan codes, the second code of its keys without a character.
enum ScanCode {
    SCAN_CTRL_2 = 3,  // Ctrl+2 (Ctrl+@), which a terminal sends as the byte 0
    SCAN_BACK_TAB = 15,
    SCAN_F1 = 59,  // F1..F10 are 59..68
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PAGE_UP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PAGE_DOWN = 81,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
};

// Final letters shared by CSI (ESC [) and SS3 (ESC O) sequences.
static const struct {
    char letter;
    unsigned char scan_code;
} letter_keys[] = {
    {'A', SCAN_UP},  {'B', SCAN_DOWN}, {'C', SCAN_RIGHT},  {'D', SCAN_LEFT},   {'H', SCAN_HOME},
    {'F', SCAN_END}, {'P', SCAN_F1},   {'Q', SCAN_F1 + 1}, {'R', SCAN_F1 + 2}, {'S', SCAN_F1 + 3},
};

// ESC [ n ~ by n: vt220 and xterm numbers, with rxvt's 7 and 8 (Home, End) and 11..14
// (F1..F4). Gaps are SCAN_UNKNOWN.
static const unsigned char tilde_keys[] = {
    SCAN_UNKNOWN, SCAN_HOME,      SCAN_INSERT,  SCAN_DELETE, SCAN_END,
    SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME,    SCAN_END,    SCAN_UNKNOWN,
    SCAN_UNKNOWN, SCAN_F1,        SCAN_F1 + 1,  SCAN_F1 + 2, SCAN_F1 + 3,
    SCAN_F1 + 4,  SCAN_UNKNOWN,   SCAN_F1 + 5,  SCAN_F1 + 6, SCAN_F1 + 7,
    SCAN_F1 + 8,  SCAN_F1 + 9,    SCAN_UNKNOWN, SCAN_F11,    SCAN_F12,
};

// The application keypad's SS3 finals 'j'..'y' and the characters of those keys.
static const char keypad_characters[] = "*+,-./0123456789";

// A decoded key press: its code, and after a 0 the code due at the next read.
struct Key {
    int code;
    int second;
};

static Key character(int code) {
    return {code, -1};
}
static Key without_character(int scan_code) {
    return {0, scan_code};
}
static Key unknown_key() {
    return without_character(SCAN_UNKNOWN);
}

static int next(KeyDecoder& decoder, int timeout_ms) {
    if (decoder.pushed_back < 0) return decoder.next_byte(timeout_ms);
    const int byte = decoder.pushed_back;
    decoder.pushed_back = -1;
    return byte;
}

// A byte that cannot continue the sequence being read is kept to begin the next key, so
// no stray byte of a broken sequence is ever read as a key.
static Key cut_short(KeyDecoder& decoder, int byte) {
    if (byte >= 0) decoder.pushed_back = byte;
    return unknown_key();
}

static bool is_final_byte(int byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

static Key letter_key(int letter) {
    for (const auto& key : letter_keys) {
        if (key.letter == letter) return without_character(key.scan_code);
    }
    return unknown_key();
}

// ESC [ parameters, intermediates, final (ECMA-48). The second parameter is the modifier
// (Shift, Alt, Ctrl), which is dropped: Ctrl+Up acts as Up.
static Key csi_key(int final_byte, int number) {
    if (final_byte == '~') {
        if (number < static_cast<int>(sizeof tilde_keys))
            return without_character(tilde_keys[number]);
        return unknown_key();
    }
    if (final_byte == 'Z') return without_character(SCAN_BACK_TAB);
    return letter_key(final_byte);
}

// The Linux console's F1..F5: ESC [ [ A..E.
static Key decode_linux_function_key(KeyDecoder& decoder) {
    const int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte >= 'A' && byte <= 'E') return without_character(SCAN_F1 + byte - 'A');
    if (is_final_byte(byte)) return unknown_key();
    return cut_short(decoder, byte);
}

static Key decode_csi(KeyDecoder& decoder) {
    int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte == '[') return decode_linux_function_key(decoder);
    int number = 0;     // the first parameter, which names the key
    bool first = true;  // still reading the first parameter
    bool plain = true;  // no private marker or intermediate byte: a key we may know
    for (;; byte = next(decoder, SEQUENCE_WAIT_MS)) {
        if (byte >= '0' && byte <= '9') {
            if (first && number < 1000) number = number * 10 + (byte - '0');
        } else if (byte == ';') {
            first = false;
        } else if (byte >= 0x20 && byte <= 0x3F) {
            plain = false;  // private marker (< = > ? :) or intermediate byte
        } else if (is_final_byte(byte)) {
            return plain ? csi_key(byte, number) : unknown_key();
        } else {
            return cut_short(decoder, byte);  // timed out, or a byte no sequence contains
        }
    }
}

// ESC O final, with the modifier digits some terminals put before the final.
static Key decode_ss3(KeyDecoder& decoder) {
    int byte = next(decoder, SEQUENCE_WAIT_MS);
    while ((byte >= '0' && byte <= '9') || byte == ';') byte = next(decoder, SEQUENCE_WAIT_MS);
    if (!is_final_byte(byte)) return cut_short(decoder, byte);
    if (byte == 'M') return character('\r');  // keypad Enter
    if (byte == 'X') return character('=');
    if (byte >= 'j' && byte <= 'y') return character(keypad_characters[byte - 'j']);
    return letter_key(byte);
}

// Continuation bytes that follow a UTF-8 lead byte.
static int continuation_count(int lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

// The rest of a character whose first byte was read: one key press, one code.
static void skip_continuation_bytes(KeyDecoder& decoder, int lead) {
    for (int left = continuation_count(lead); left > 0; left--) {
        const int byte = next(decoder, SEQUENCE_WAIT_MS);
        if (byte < 0x80 || byte > 0xBF) {
            if (byte >= 0) decoder.pushed_back = byte;
            return;
        }
    }
}

// After ESC. Alone (nothing follows in time) it is the Escape key. Before [ or O it opens
// a key's sequence. Before another ESC it is Alt on the key whose sequence follows, as
// rxvt sends Alt+Up. Before any other byte it is Alt with that key, which has no character
// on the PC console: an unknown key without a character.
static Key decode_escape(KeyDecoder& decoder, bool after_alt) {
    const int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte < 0) return after_alt ? unknown_key() : character(ESCAPE);
    if (byte == '[') return decode_csi(decoder);
    if (byte == 'O') return decode_ss3(decoder);
    if (byte == ESCAPE) {
        if (after_alt) return cut_short(decoder, byte);
        const Key key = decode_escape(decoder, true);
        return key.code == 0 ? key : unknown_key();
    }
    skip_continuation_bytes(decoder, byte);
    return unknown_key();
}

int decode_key(KeyDecoder& decoder) {
    if (decoder.second_code >= 0) {
        const int code = decoder.second_code;
        decoder.second_code = -1;
        return code;
    }
    const int byte = next(decoder, WAIT_FOREVER);
    if (byte < 0) return -1;
    Key key;
    if (byte == ESCAPE) {
        key = decode_escape(decoder, false);
    } else if (byte == 0) {
        key = without_character(SCAN_CTRL_2);
    } else {
        skip_continuation_bytes(decoder, byte);
        key = character(byte);
    }
    if (key.code == 0) decoder.second_code = key.second;
    return key.code;
}
