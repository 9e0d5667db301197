#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"

enum {
    SHIFT_JIS_CODE_PAGE = 932,  // the code page of the texts
    PIECE_BYTES = 512           // longest run of a text converted at once
};

// Buffer for standard output when it is a file or a pipe; static, so nothing is
// allocated for it.
static char output_buffer[8192];

// Standard output when it is a console that can take code page 932 text: the texts
// go to it as wide characters, so they show whatever code page the console is set to.
static HANDLE console_output = INVALID_HANDLE_VALUE;
static wchar_t characters[PIECE_BYTES];        // one piece, converted
static wchar_t console_text[PIECE_BYTES * 2];  // the same with CR before each LF

void start_output() {
    set_message_hook(end_open_output_line);
    // Text mode: each line feed leaves as CR LF, every other byte unchanged.
    _setmode(_fileno(stdout), _O_TEXT);
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        if (IsValidCodePage(SHIFT_JIS_CODE_PAGE)) console_output = handle;
    } else {
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    }
}

// How many of the bytes make the next piece: at most PIECE_BYTES, never ending between
// the two bytes of a character.
static std::size_t piece_length(const char* bytes, std::size_t length) {
    if (length <= PIECE_BYTES) return length;
    std::size_t end = 0;
    for (;;) {
        const BYTE byte = static_cast<BYTE>(bytes[end]);
        const std::size_t step = IsDBCSLeadByteEx(SHIFT_JIS_CODE_PAGE, byte) ? 2 : 1;
        if (end + step > PIECE_BYTES) return end;
        end += step;
    }
}

// Why the last call failed, in the system's words.
static const char* last_error_text() {
    static char text[256];
    const DWORD error = GetLastError();
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) length--;
    text[length] = '\0';
    if (length == 0) std::snprintf(text, sizeof text, "system error %lu", error);
    return text;
}

// The console may take a text in parts: the rest follows. False when it took none of
// it; a console that stops taking the rest of a text ends the run as a failed write does.
static bool write_to_console(const wchar_t* text, DWORD length) {
    bool took_some = false;
    while (length > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console_output, text, length, &written, nullptr) || written == 0) {
            if (!took_some) return false;
            fail_output(last_error_text());
        }
        took_some = true;
        text += written;
        length -= written;
    }
    return true;
}

// False when the piece is no valid code page 932 text or the console refused it;
// nothing has been written then.
static bool write_piece_to_console(const char* bytes, std::size_t length) {
    const int count = MultiByteToWideChar(SHIFT_JIS_CODE_PAGE, MB_ERR_INVALID_CHARS, bytes,
                                          static_cast<int>(length), characters, PIECE_BYTES);
    if (count <= 0) return false;
    DWORD text_length = 0;
    for (int i = 0; i < count; i++) {
        if (characters[i] == L'\n') console_text[text_length++] = L'\r';
        console_text[text_length++] = characters[i];
    }
    return write_to_console(console_text, text_length);
}

void write_output(const char* bytes, std::size_t length) {
    note_output_line(bytes, length);
    if (console_output == INVALID_HANDLE_VALUE) {
        write_standard_output(bytes, length);
        return;
    }
    while (length > 0) {
        const std::size_t piece = piece_length(bytes, length);
        // A piece the console cannot take as text goes out as the bytes themselves.
        if (!write_piece_to_console(bytes, piece)) write_standard_output(bytes, piece);
        bytes += piece;
        length -= piece;
    }
}
