#include "platform/posix/key_decoder.h"

enum {
    TAB = 9,
    ESCAPE = 27,
    NO_KEY = -1,            // a gap in a table: a number or letter no key sends
    MODIFY_OTHER_KEYS = 27  // ESC [ 27 ; modifier ; character ~, xterm's form of Ctrl+Tab
};

// Final letters shared by CSI (ESC [) and SS3 (ESC O) sequences.
static const struct {
    char letter;
    int key;
} letter_keys[] = {
    {'A', PC_UP},  {'B', PC_DOWN}, {'C', PC_RIGHT},  {'D', PC_LEFT},   {'H', PC_HOME},
    {'F', PC_END}, {'P', PC_F1},   {'Q', PC_F1 + 1}, {'R', PC_F1 + 2}, {'S', PC_F1 + 3},
};

// ESC [ n ~ by n: vt220 and xterm numbers, with rxvt's 7 and 8 (Home, End) and 11..14
// (F1..F4).
static const signed char tilde_keys[] = {
    NO_KEY,    PC_HOME,   PC_INSERT,  PC_DELETE,  PC_END,    PC_PAGE_UP, PC_PAGE_DOWN,
    PC_HOME,   PC_END,    NO_KEY,     NO_KEY,     PC_F1,     PC_F1 + 1,  PC_F1 + 2,
    PC_F1 + 3, PC_F1 + 4, NO_KEY,     PC_F1 + 5,  PC_F1 + 6, PC_F1 + 7,  PC_F1 + 8,
    PC_F1 + 9, NO_KEY,    PC_F1 + 10, PC_F1 + 11,
};

// The application keypad's SS3 finals 'j'..'y' and the characters of those keys.
static const char keypad_characters[] = "*+,-./0123456789";

static KeyCodes character(int code) {
    return {code, -1};
}
static KeyCodes unknown_key() {
    return {0, SCAN_UNKNOWN};
}

static int next(KeyDecoder& decoder, int timeout_ms) {
    if (decoder.pushed_back < 0) return decoder.next_byte(timeout_ms);
    const int byte = decoder.pushed_back;
    decoder.pushed_back = -1;
    return byte;
}

// A byte that cannot continue the sequence being read is kept to begin the next key, so
// no stray byte of a broken sequence is ever read as a key.
static KeyCodes cut_short(KeyDecoder& decoder, int byte) {
    if (byte >= 0) decoder.pushed_back = byte;
    return unknown_key();
}

static bool is_final_byte(int byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// xterm's modifier parameter: 2 Shift, 3 Alt, 5 Ctrl and their sums plus 1. Bits above
// Ctrl (Meta, Super, ...) have no PC code and are left out.
static int modifiers_of(int parameter) {
    if (parameter < 2) return 0;
    return (parameter - 1) & (MODIFIER_SHIFT | MODIFIER_ALT | MODIFIER_CTRL);
}

static KeyCodes table_key(int key, int modifiers) {
    if (key == NO_KEY) return unknown_key();
    return pc_key_codes(static_cast<PcKey>(key), modifiers);
}

static KeyCodes letter_key(int letter, int modifiers) {
    for (const auto& key : letter_keys) {
        if (key.letter == letter) return table_key(key.key, modifiers);
    }
    return unknown_key();
}

enum { PARAMETER_COUNT = 3 };  // the most any key we know uses

// ESC [ parameters ; ... final. The first parameter names the key, the second holds the
// modifiers (ESC [ 1 ; 5 A is Ctrl+Up); `modifiers` are those of a prefix (rxvt's Alt).
static KeyCodes csi_key(int final_byte, const int (&parameters)[PARAMETER_COUNT], int modifiers) {
    modifiers |= modifiers_of(parameters[1]);
    const int number = parameters[0];
    switch (final_byte) {
        case '~':
            if (number == MODIFY_OTHER_KEYS && parameters[2] == TAB)
                return table_key(PC_TAB, modifiers);
            if (number < static_cast<int>(sizeof tilde_keys))
                return table_key(tilde_keys[number], modifiers);
            return unknown_key();
        case 'u':  // ESC [ character ; modifier u, the "CSI u" form of Ctrl+Tab
            return number == TAB ? table_key(PC_TAB, modifiers) : unknown_key();
        case 'Z':  // Shift+Tab
            return table_key(PC_TAB, modifiers | MODIFIER_SHIFT);
        default:
            return letter_key(final_byte, modifiers);
    }
}

// The Linux console's F1..F5: ESC [ [ A..E.
static KeyCodes decode_linux_function_key(KeyDecoder& decoder, int modifiers) {
    const int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte >= 'A' && byte <= 'E') return table_key(PC_F1 + byte - 'A', modifiers);
    if (is_final_byte(byte)) return unknown_key();
    return cut_short(decoder, byte);
}

static KeyCodes decode_csi(KeyDecoder& decoder, int modifiers) {
    int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte == '[') return decode_linux_function_key(decoder, modifiers);
    int parameters[PARAMETER_COUNT] = {0, 0, 0};
    int index = 0;      // of the parameter being read; PARAMETER_COUNT past the last kept
    bool plain = true;  // no private marker or intermediate byte: a key we may know
    for (;; byte = next(decoder, SEQUENCE_WAIT_MS)) {
        if (byte >= '0' && byte <= '9') {
            if (index < PARAMETER_COUNT && parameters[index] < 1000)
                parameters[index] = parameters[index] * 10 + (byte - '0');
        } else if (byte == ';') {
            if (index < PARAMETER_COUNT) index++;
        } else if (byte >= 0x20 && byte <= 0x3F) {
            plain = false;  // private marker (< = > ? :) or intermediate byte
        } else if (is_final_byte(byte)) {
            return plain ? csi_key(byte, parameters, modifiers) : unknown_key();
        } else {
            return cut_short(decoder, byte);  // timed out, or a byte no sequence contains
        }
    }
}

// ESC O final, with the modifier that some terminals put before the final (ESC O 5 A).
static KeyCodes decode_ss3(KeyDecoder& decoder, int modifiers) {
    int byte = next(decoder, SEQUENCE_WAIT_MS);
    int parameter = 0;
    for (; (byte >= '0' && byte <= '9') || byte == ';'; byte = next(decoder, SEQUENCE_WAIT_MS)) {
        if (byte == ';')
            parameter = 0;
        else if (parameter < 1000)
            parameter = parameter * 10 + (byte - '0');
    }
    if (!is_final_byte(byte)) return cut_short(decoder, byte);
    if (byte == 'M') return character('\r');  // keypad Enter
    if (byte == 'X') return character('=');
    if (byte >= 'j' && byte <= 'y') return character(keypad_characters[byte - 'j']);
    return letter_key(byte, modifiers | modifiers_of(parameter));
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
// rxvt sends Alt+Up. Before Tab it is Alt+Tab. Before any other byte it is Alt with that
// character, which the PC console has no code for: an unknown key without a character.
static KeyCodes decode_escape(KeyDecoder& decoder, int modifiers) {
    const bool after_alt = modifiers & MODIFIER_ALT;
    const int byte = next(decoder, SEQUENCE_WAIT_MS);
    if (byte < 0) return after_alt ? unknown_key() : character(ESCAPE);
    if (byte == '[') return decode_csi(decoder, modifiers);
    if (byte == 'O') return decode_ss3(decoder, modifiers);
    if (byte == TAB) return table_key(PC_TAB, modifiers | MODIFIER_ALT);
    if (byte == ESCAPE) {
        if (after_alt) return cut_short(decoder, byte);
        const KeyCodes key = decode_escape(decoder, modifiers | MODIFIER_ALT);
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
    KeyCodes key;
    if (byte == ESCAPE) {
        key = decode_escape(decoder, 0);
    } else if (byte == 0) {
        key = {0, SCAN_CTRL_2};
    } else {
        skip_continuation_bytes(decoder, byte);
        key = character(byte);
    }
    if (key.code == 0) decoder.second_code = key.second;
    return key.code;
}
