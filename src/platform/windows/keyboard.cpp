// The one-key read from the console keyboard itself, whatever standard input is. The
// console's input processing goes off at the first read and stays off until the process
// ends, so that Ctrl+C is a key also when it is typed while the program writes, as on a
// raw terminal. The mode found is put back on every way out, and keys left unread are
// dropped then, so they never reach the shell.
//
// Keys are read as the console's key events, not through _getch: a character typed with
// an input method is one key press, not the two bytes of its code page 932 form, and a
// key with a modifier gives the code the PC gives for it.
#include <windows.h>

#include <cstdlib>

#include "platform/pc_keys.h"
#include "platform/platform.h"

static struct {
    HANDLE handle = INVALID_HANDLE_VALUE;  // CONIN$, once opened
    bool tried = false;                    // the first read has tried to open it
    bool gone = false;                     // a read failed: every read gives -1 at once
    DWORD saved_mode = 0;                  // the mode found at the first read
    int second_code = -1;                  // due at the next read, after a 0
} keyboard;

// Also called from the console's control thread and from a crash: nothing but two calls.
static void put_console_back() {
    SetConsoleMode(keyboard.handle, keyboard.saved_mode);
    FlushConsoleInputBuffer(keyboard.handle);
}

// Ctrl+Break (which the console still sends), a closed window, logoff or shutdown: the
// process ends after the handlers, without running atexit.
static BOOL WINAPI put_console_back_on_event(DWORD) {
    put_console_back();
    return FALSE;
}

static LPTOP_LEVEL_EXCEPTION_FILTER earlier_crash_filter = nullptr;

static LONG WINAPI put_console_back_on_crash(EXCEPTION_POINTERS* exception) {
    put_console_back();
    if (earlier_crash_filter != nullptr) return earlier_crash_filter(exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Opens the console keyboard and turns its processing off, once; false without a console.
static bool open_keyboard() {
    if (keyboard.tried) return keyboard.handle != INVALID_HANDLE_VALUE;
    keyboard.tried = true;
    HANDLE handle =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    if (!GetConsoleMode(handle, &keyboard.saved_mode)) {
        CloseHandle(handle);
        return false;
    }
    keyboard.handle = handle;
    std::atexit(put_console_back);
    SetConsoleCtrlHandler(put_console_back_on_event, TRUE);
    earlier_crash_filter = SetUnhandledExceptionFilter(put_console_back_on_crash);
    // No processing: Ctrl+C arrives as a key. No virtual terminal input: keys come as key
    // events with their virtual key, not as escape sequences.
    SetConsoleMode(handle,
                   keyboard.saved_mode & ~(ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT));
    return true;
}

// The table keys by virtual key code; each gives 0 and a second code (Tab alone excepted).
static const struct {
    WORD virtual_key;
    PcKey key;
} table_keys[] = {
    {VK_HOME, PC_HOME},     {VK_UP, PC_UP},         {VK_PRIOR, PC_PAGE_UP}, {VK_LEFT, PC_LEFT},
    {VK_RIGHT, PC_RIGHT},   {VK_END, PC_END},       {VK_DOWN, PC_DOWN},     {VK_NEXT, PC_PAGE_DOWN},
    {VK_INSERT, PC_INSERT}, {VK_DELETE, PC_DELETE}, {VK_TAB, PC_TAB},
};

static int modifiers_of(DWORD state) {
    int modifiers = 0;
    if (state & SHIFT_PRESSED) modifiers |= MODIFIER_SHIFT;
    if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) modifiers |= MODIFIER_ALT;
    if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) modifiers |= MODIFIER_CTRL;
    return modifiers;
}

// The first byte of the character's UTF-8 form, the code a terminal's key gives for it:
// never a command, so the key continues.
static int utf8_lead_byte(wchar_t character) {
    if (character < 0x800) return 0xC0 | (character >> 6);
    if (character >= 0xD800 && character <= 0xDBFF) return 0xF0;  // beyond U+FFFF
    return 0xE0 | (character >> 12);
}

static const KeyCodes NO_KEY_PRESS = {-1, -1};

// The codes of one key-down event; NO_KEY_PRESS for a key that gives none (a modifier or
// a lock key alone, or a key the PC has no code for) and for the second half of a
// character beyond U+FFFF, which comes as a second event.
static KeyCodes key_codes(const KEY_EVENT_RECORD& event) {
    const int modifiers = modifiers_of(event.dwControlKeyState);
    for (const auto& key : table_keys) {
        if (key.virtual_key == event.wVirtualKeyCode) return pc_key_codes(key.key, modifiers);
    }
    if (event.wVirtualKeyCode >= VK_F1 && event.wVirtualKeyCode <= VK_F12)
        return pc_key_codes(static_cast<PcKey>(PC_F1 + event.wVirtualKeyCode - VK_F1), modifiers);
    const wchar_t character = event.uChar.UnicodeChar;
    if (character == 0) {
        if (event.wVirtualKeyCode == '2' && (modifiers & MODIFIER_CTRL)) return {0, SCAN_CTRL_2};
        return NO_KEY_PRESS;
    }
    if (character >= 0xDC00 && character <= 0xDFFF) return NO_KEY_PRESS;
    // Alt with a character, as a terminal sends it (ESC and the character). Ctrl+Alt is
    // AltGr, which types characters.
    if ((modifiers & (MODIFIER_ALT | MODIFIER_CTRL)) == MODIFIER_ALT) return {0, SCAN_UNKNOWN};
    if (character < 0x80) return {character, -1};
    return {utf8_lead_byte(character), -1};
}

// The console's own shell starts its prompt on a fresh line, after a quit as at any end.
void end_open_line_on_terminal() {}

int read_key() {
    if (!open_keyboard()) return -1;
    flush_output();  // a pipe or a file gets each text before the key that follows it
    if (keyboard.second_code >= 0) {
        const int code = keyboard.second_code;
        keyboard.second_code = -1;
        return code;
    }
    while (!keyboard.gone) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputW(keyboard.handle, &record, 1, &count) || count != 1) {
            keyboard.gone = true;
            break;
        }
        // Key-up events, the mouse, focus and size changes are no key presses.
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KeyCodes key = key_codes(record.Event.KeyEvent);
        if (key.code < 0) continue;
        keyboard.second_code = key.second;
        return key.code;
    }
    return -1;
}
