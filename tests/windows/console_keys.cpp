// Types keys at the Windows program through a real console, as a person at the keyboard
// does: the program runs on a pseudo console of its own, with its standard output and
// error going to files, and each key goes into that console's input as the key events a
// keyboard makes (modifiers down, the key down and up, modifiers up).
//
//   console_keys.exe KEYS-FILE OUTPUT-FILE ERROR-FILE PROGRAM [ARGUMENT]...
//
// KEYS-FILE holds key names (key_names.h) between white space; the program must not end
// before the last one is typed. Prints "status N", N the program's exit status, once it has ended;
// exits 1 with the reason on failure.
//
// The typing is done by a second run of this harness on the same pseudo console (its
// first argument is then --type), since only a process of a console can write to its
// input, and Wine lets no process join a pseudo console afterwards.

// The pseudo console came with Windows 10 1809.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "key_names.h"

namespace {

const DWORD WAIT_MS = 20000;  // for the program to wait for a key again, or to end

HANDLE results = INVALID_HANDLE_VALUE;  // our standard output, from before the console

void say(const std::string& line) {
    DWORD written;
    const std::string text = line + "\n";
    WriteFile(results, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

[[noreturn]] void fail(const std::string& reason) {
    const DWORD error = GetLastError();
    say("console_keys: " + reason + (error ? " (error " + std::to_string(error) + ")" : ""));
    ExitProcess(1);
}

std::string narrow(const wchar_t* text) {
    char bytes[1024];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return length > 0 ? std::string(bytes, length - 1) : std::string();
}

std::vector<Key> read_keys(const wchar_t* path) {
    std::vector<Key> keys;
    std::string problem;
    if (!read_key_file(narrow(path), keys, problem)) fail(problem);
    return keys;
}

// The argument as the program's C runtime splits it back: in quotes, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            backslashes++;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

HANDLE create_file(const wchar_t* path) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail("cannot create " + narrow(path));
    return file;
}

// What the pseudo console shows must be read, or it stops when its pipe is full.
DWORD WINAPI drain(void* pipe) {
    char buffer[4096];
    DWORD got;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) continue;
    return 0;
}

// A process on the pseudo console, with its standard handles.
PROCESS_INFORMATION start_on(HPCON console, std::wstring command_line, HANDLE output,
                             HANDLE errors) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) ||
        !UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE,
                                   console, sizeof console, nullptr, nullptr))
        fail("cannot give the pseudo console to a process");
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = errors;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                        &process))
        fail("cannot start " + narrow(command_line.c_str()));
    return process;
}

HPCON create_pseudo_console() {
    HANDLE input_read, input_write, shown_read, shown_write;
    if (!CreatePipe(&input_read, &input_write, nullptr, 0) ||
        !CreatePipe(&shown_read, &shown_write, nullptr, 0))
        fail("cannot create the pipes");
    HPCON console;
    if (FAILED(CreatePseudoConsole({80, 25}, input_read, shown_write, 0, &console)))
        fail("cannot create a pseudo console");
    CreateThread(nullptr, 0, drain, shown_read, 0, nullptr);
    return console;
}

HANDLE inheritable(HANDLE handle) {
    HANDLE copy;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        fail("cannot pass a handle on");
    return copy;
}

bool ended(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

DWORD unread_events(HANDLE input) {
    DWORD unread = 0;
    if (!GetNumberOfConsoleInputEvents(input, &unread)) fail("cannot see the console input");
    return unread;
}

// Until the program waits for a key: it has read every event typed so far (it reads the
// key-up of a key only at the read after the one that took the key down) and the console
// processes no input, as from its first key read on. False once it has ended.
bool wait_until_waiting(HANDLE process, HANDLE input) {
    const ULONGLONG deadline = GetTickCount64() + WAIT_MS;
    while (!ended(process)) {
        DWORD mode = ENABLE_PROCESSED_INPUT;
        GetConsoleMode(input, &mode);
        if (unread_events(input) == 0 && !(mode & ENABLE_PROCESSED_INPUT)) return true;
        if (GetTickCount64() > deadline) fail("the program neither waits for a key nor ends");
        Sleep(2);
    }
    return false;
}

// Until the program has read at least one more event, the first of the key typed last:
// it is then busy with that key. No sleep, so that the next key comes while it is.
bool wait_until_taken(HANDLE process, HANDLE input, DWORD unread_after_typing) {
    const ULONGLONG deadline = GetTickCount64() + WAIT_MS;
    while (!ended(process)) {
        if (unread_events(input) < unread_after_typing) return true;
        if (GetTickCount64() > deadline) fail("the program takes no key");
    }
    return false;
}

INPUT_RECORD key_event(WORD virtual_key, wchar_t character, DWORD state, bool down) {
    INPUT_RECORD record = {};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    event.bKeyDown = down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = virtual_key;
    event.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    event.uChar.UnicodeChar = character;
    event.dwControlKeyState = state;
    return record;
}

const struct {
    int modifier;
    WORD virtual_key;
    DWORD state;
} modifier_keys[] = {
    {CTRL, VK_CONTROL, LEFT_CTRL_PRESSED},
    {ALT, VK_MENU, LEFT_ALT_PRESSED},
    {SHIFT, VK_SHIFT, SHIFT_PRESSED},
};

// The events of one key press: each modifier down, the key down and up (a character
// beyond U+FFFF as two, one per UTF-16 unit), each modifier up.
std::vector<INPUT_RECORD> events_of(const Key& key) {
    std::vector<INPUT_RECORD> events;
    DWORD state = 0;
    for (const auto& modifier : modifier_keys) {
        if (!(key.modifiers & modifier.modifier)) continue;
        state |= modifier.state;
        events.push_back(key_event(modifier.virtual_key, 0, state, true));
    }
    std::vector<wchar_t> units;
    if (key.character > 0xFFFF) {
        units.push_back(static_cast<wchar_t>(0xD800 + ((key.character - 0x10000) >> 10)));
        units.push_back(static_cast<wchar_t>(0xDC00 + (key.character & 0x3FF)));
    } else {
        units.push_back(static_cast<wchar_t>(key.character));
    }
    const DWORD key_state = state | (key.enhanced ? ENHANCED_KEY : 0);
    for (const wchar_t unit : units) {
        const WORD virtual_key = static_cast<WORD>(key.virtual_key);
        events.push_back(key_event(virtual_key, unit, key_state, true));
        events.push_back(key_event(virtual_key, unit, key_state, false));
    }
    for (int i = sizeof modifier_keys / sizeof modifier_keys[0] - 1; i >= 0; i--) {
        if (!(key.modifiers & modifier_keys[i].modifier)) continue;
        state &= ~modifier_keys[i].state;
        events.push_back(key_event(modifier_keys[i].virtual_key, 0, state, false));
    }
    return events;
}

// How many events were typed.
DWORD type(HANDLE input, const Key& key) {
    const std::vector<INPUT_RECORD> events = events_of(key);
    DWORD written = 0;
    if (!WriteConsoleInputW(input, events.data(), static_cast<DWORD>(events.size()), &written) ||
        written != events.size())
        fail("cannot write to the console input");
    return written;
}

}  // namespace

// The typist, on the program's console: each key, then the wait for the program's end.
int type_keys(const wchar_t* keys_path, const wchar_t* process_handle) {
    const std::vector<Key> keys = read_keys(keys_path);
    const HANDLE process = reinterpret_cast<HANDLE>(_wcstoui64(process_handle, nullptr, 10));
    SetConsoleCtrlHandler(nullptr, TRUE);  // a Ctrl+C that the console signals is not ours
    HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) fail("cannot open the console input");
    DWORD unread = 0;  // had the program read nothing of the key typed last
    for (std::size_t typed = 0; typed < keys.size(); typed++) {
        const Key& key = keys[typed];
        const bool waited = key.ahead ? wait_until_taken(process, input, unread)
                                      : wait_until_waiting(process, input);
        if (!waited) fail("the program ended before key " + std::to_string(typed + 1));
        const DWORD before = unread_events(input);
        unread = before + type(input, key);
    }
    if (WaitForSingleObject(process, WAIT_MS) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        fail("the program still runs after the last key");
    }
    // The console as the program found it: processing input, with nothing left to read
    // (at least the key-up of the last key was never read).
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    if (!(mode & ENABLE_PROCESSED_INPUT)) fail("the program left the console's mode changed");
    if (unread_events(input) != 0) fail("the program left keys unread in the console");
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    results = GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc == 4 && std::wstring(argv[1]) == L"--type") return type_keys(argv[2], argv[3]);
    if (argc < 5) fail("usage: console_keys KEYS-FILE OUTPUT ERRORS PROGRAM [ARGUMENT]...");
    read_keys(argv[1]);  // every name known before anything starts
    std::wstring command_line = quoted(argv[4]);
    for (int i = 5; i < argc; i++) command_line += L" " + quoted(argv[i]);

    const HPCON console = create_pseudo_console();
    const PROCESS_INFORMATION program =
        start_on(console, command_line, create_file(argv[2]), create_file(argv[3]));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const HANDLE reports = inheritable(results);
    const std::wstring typist_line =
        quoted(self) + L" --type " + quoted(argv[1]) + L" " +
        std::to_wstring(reinterpret_cast<UINT_PTR>(inheritable(program.hProcess)));
    const PROCESS_INFORMATION typist = start_on(console, typist_line, reports, reports);
    WaitForSingleObject(typist.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(typist.hProcess, &status);
    if (status != 0) return 1;  // the typist has said why
    if (WaitForSingleObject(program.hProcess, WAIT_MS) != WAIT_OBJECT_0)
        fail("the program still runs");
    GetExitCodeProcess(program.hProcess, &status);
    say("status " + std::to_string(status));
    ClosePseudoConsole(console);
    return 0;
}
