#include <conio.h>
#include <windows.h>

#include "platform/platform.h"

// The console keyboard itself, whatever standard input is; false without a console.
static bool console_keyboard_present() {
    static HANDLE keyboard =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode;
    return keyboard != INVALID_HANDLE_VALUE && GetConsoleMode(keyboard, &mode) != 0;
}

// _getch reads the console with its processed input off, so Ctrl+C arrives as 3 and
// nothing is echoed. A key without a character comes as 0 or 224 and then its scan
// code; the program sees 0 and then the scan code.
int read_key() {
    static bool scan_code_next = false;
    if (!console_keyboard_present()) return -1;
    flush_output();  // a pipe or a file gets each text before the key that follows it
    const int code = _getch();
    if (scan_code_next) {
        scan_code_next = false;
        return code;
    }
    if (code == 0 || code == 224) {
        scan_code_next = true;
        return 0;
    }
    return code;
}
