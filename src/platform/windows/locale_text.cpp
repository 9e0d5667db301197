#include "platform/locale_text.h"

#include <cstring>

// The programs run in the C locale, and a name's bytes are code page bytes, whose second
// bytes are never control codes; a backslash separates folders. There is no catalogue
// (no gettext on Windows).

void use_users_locale() {}

const char* find_catalogue_folder(const char*, const char*, const char* configured) {
    return configured;
}

bool name_backslash_escaped() {
    return false;
}

std::size_t next_name_character(const char* text, std::size_t, std::mbstate_t&, bool& escaped) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    escaped = byte < 0x20 || byte == 0x7F;
    return 1;
}

int display_width(const char* text) {
    return static_cast<int>(std::strlen(text));
}
