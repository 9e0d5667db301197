// Keys by name, as the two key drivers type them: a terminal's bytes for the Linux
// program, a console key event for the Windows one. A name is a key ("Up", "F5", "Tab",
// "Enter", "Space") or one character ("q", "ア"), after any of "Ctrl+", "Alt+" and
// "Shift+" (a character takes Ctrl or Alt alone). A key is typed once the program waits
// for a key again; with "ahead:" before its name, as soon as the program has begun on the
// key before it, so that it comes while the program is busy.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

enum { SHIFT = 1, ALT = 2, CTRL = 4 };  // xterm's modifier parameter is 1 plus these

struct Key {
    std::string bytes;         // what a terminal sends
    unsigned virtual_key = 0;  // the console event's (0 for a character from an input method)
    bool enhanced = false;     // one of the gray keys beside the typing keys
    char32_t character = 0;    // the event's character, 0 for none
    int modifiers = 0;
    bool ahead = false;
};

namespace key_names {

struct NamedKey {
    const char* name;
    unsigned virtual_key;
    bool enhanced;
    char32_t character;
    const char* plain;     // the bytes without a modifier
    const char* modified;  // with the modifier parameter for %d
};

const NamedKey named_keys[] = {
    {"Home", 0x24, true, 0, "\x1b[H", "\x1b[1;%dH"},
    {"Up", 0x26, true, 0, "\x1b[A", "\x1b[1;%dA"},
    {"PgUp", 0x21, true, 0, "\x1b[5~", "\x1b[5;%d~"},
    {"Left", 0x25, true, 0, "\x1b[D", "\x1b[1;%dD"},
    {"Right", 0x27, true, 0, "\x1b[C", "\x1b[1;%dC"},
    {"End", 0x23, true, 0, "\x1b[F", "\x1b[1;%dF"},
    {"Down", 0x28, true, 0, "\x1b[B", "\x1b[1;%dB"},
    {"PgDn", 0x22, true, 0, "\x1b[6~", "\x1b[6;%d~"},
    {"Ins", 0x2D, true, 0, "\x1b[2~", "\x1b[2;%d~"},
    {"Del", 0x2E, true, 0, "\x1b[3~", "\x1b[3;%d~"},
    {"F1", 0x70, false, 0, "\x1bOP", "\x1b[1;%dP"},
    {"F2", 0x71, false, 0, "\x1bOQ", "\x1b[1;%dQ"},
    {"F3", 0x72, false, 0, "\x1bOR", "\x1b[1;%dR"},
    {"F4", 0x73, false, 0, "\x1bOS", "\x1b[1;%dS"},
    {"F5", 0x74, false, 0, "\x1b[15~", "\x1b[15;%d~"},
    {"F6", 0x75, false, 0, "\x1b[17~", "\x1b[17;%d~"},
    {"F7", 0x76, false, 0, "\x1b[18~", "\x1b[18;%d~"},
    {"F8", 0x77, false, 0, "\x1b[19~", "\x1b[19;%d~"},
    {"F9", 0x78, false, 0, "\x1b[20~", "\x1b[20;%d~"},
    {"F10", 0x79, false, 0, "\x1b[21~", "\x1b[21;%d~"},
    {"F11", 0x7A, false, 0, "\x1b[23~", "\x1b[23;%d~"},
    {"F12", 0x7B, false, 0, "\x1b[24~", "\x1b[24;%d~"},
    // A console gives Tab its character with any modifier; a terminal sends Shift+Tab as
    // ESC [ Z and the others in xterm's modifyOtherKeys form.
    {"Tab", 0x09, false, U'\t', "\t", "\x1b[27;%d;9~"},
    {"Enter", 0x0D, false, U'\r', "\r", nullptr},
    {"Space", 0x20, false, U' ', " ", nullptr},
};

inline bool take_prefix(std::string& name, const char* prefix) {
    const std::string p = prefix;
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) return false;
    name.erase(0, p.size());
    return true;
}

// One UTF-8 character, or 0 when `text` is not exactly one.
inline char32_t single_character(const std::string& text) {
    const unsigned char lead = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (text.size() != length) return 0;
    if (length == 1) return lead;
    char32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; i++) code = code << 6 | (text[i] & 0x3F);
    return code;
}

inline bool named_key(const std::string& name, Key& key) {
    for (const NamedKey& named : named_keys) {
        if (name != named.name) continue;
        key.virtual_key = named.virtual_key;
        key.enhanced = named.enhanced;
        key.character = named.character;
        if (key.modifiers == 0) {
            key.bytes = named.plain;
        } else if (key.modifiers == SHIFT && key.virtual_key == 0x09) {
            key.bytes = "\x1b[Z";
        } else if (named.modified == nullptr) {
            return false;
        } else {
            char bytes[32];
            std::snprintf(bytes, sizeof bytes, named.modified, key.modifiers + 1);
            key.bytes = bytes;
        }
        return true;
    }
    return false;
}

// A letter's or a digit's own virtual key; 0 for any other character, as for one that
// comes from an input method.
inline unsigned virtual_key_of(char32_t character) {
    if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return character;
    return 0;
}

// A character key: with Ctrl (a letter only) its control character, with Alt after ESC.
// Not with Shift, nor with Ctrl and Alt both, which a console takes for AltGr.
inline bool character_key(const std::string& name, Key& key) {
    const char32_t character = single_character(name);
    if (character == 0 || (key.modifiers & SHIFT) || key.modifiers == (CTRL | ALT)) return false;
    key.virtual_key = virtual_key_of(character);
    key.character = character;
    key.bytes = name;
    if (key.modifiers & CTRL) {
        if (key.virtual_key < 'A' || key.virtual_key > 'Z') return false;
        key.character = key.virtual_key & 0x1F;
        key.bytes = std::string(1, static_cast<char>(key.character));
    }
    if (key.modifiers & ALT) key.bytes = "\x1b" + key.bytes;
    return true;
}

}  // namespace key_names

// False for a name no key has.
inline bool parse_key(std::string name, Key& key) {
    key = Key();
    key.ahead = key_names::take_prefix(name, "ahead:");
    const struct {
        const char* prefix;
        int modifier;
    } prefixes[] = {{"Ctrl+", CTRL}, {"Alt+", ALT}, {"Shift+", SHIFT}};
    for (bool more = true; more;) {
        more = false;
        for (const auto& prefix : prefixes) {
            if (!key_names::take_prefix(name, prefix.prefix)) continue;
            key.modifiers |= prefix.modifier;
            more = true;
        }
    }
    return key_names::named_key(name, key) || key_names::character_key(name, key);
}

// The keys named in a session file, in order; false with `problem` set when the file
// cannot be read or holds a name no key has.
inline bool read_key_file(const std::string& path, std::vector<Key>& keys, std::string& problem) {
    std::ifstream file(path);
    if (!file) {
        problem = "cannot read " + path;
        return false;
    }
    std::string name;
    while (file >> name) {
        Key key;
        if (!parse_key(name, key)) {
            problem = "no key is named " + name;
            return false;
        }
        keys.push_back(key);
    }
    return true;
}
