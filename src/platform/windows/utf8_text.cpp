#include "platform/utf8_text.h"

#include <windows.h>

enum { PIECE_CHARACTERS = 256 };

// The arguments come in the ANSI code page; the messages are English, which every code page
// holds as it is. Converted a piece at a time, through UTF-16; a byte that is no character
// of the code page becomes U+FFFD there.
void write_as_utf8(const char* text, WriteBytes write, void* context) {
    while (*text != '\0') {
        int length = 0;
        while (text[length] != '\0' && length < PIECE_CHARACTERS) {
            length +=
                IsDBCSLeadByte(static_cast<BYTE>(text[length])) && text[length + 1] != '\0' ? 2 : 1;
        }
        wchar_t wide[PIECE_CHARACTERS + 1];
        const int characters =
            MultiByteToWideChar(CP_ACP, 0, text, length, wide, PIECE_CHARACTERS + 1);
        char utf8[(PIECE_CHARACTERS + 1) * 3];
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide, characters, utf8, sizeof utf8, nullptr, nullptr);
        if (bytes > 0) write(context, utf8, static_cast<std::size_t>(bytes));
        text += length;
    }
}
