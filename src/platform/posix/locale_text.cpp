#include "platform/locale_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <initializer_list>

void use_users_locale() {
    // Also the character set, which decides what a name's bytes are.
    std::setlocale(LC_ALL, "");
}

enum { PATH_ROOM = 4096 };

static bool is_folder(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether only root and the user running the program can change what the folder holds:
// it and every folder above it belong to one of them, the folder can be written by
// nobody else, and a folder above it only where it is sticky (as /tmp is), so that
// nobody else can rename or remove what is in it. `path` is a real path, with no
// symbolic link or "..".
static bool is_trusted_folder(char* path) {
    const uid_t user = geteuid();
    bool above = false;
    for (;;) {
        struct stat status;
        if (stat(path[0] != '\0' ? path : "/", &status) != 0 || !S_ISDIR(status.st_mode)) {
            return false;
        }
        if (status.st_uid != 0 && status.st_uid != user) return false;
        const bool others_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (others_write && !(above && (status.st_mode & S_ISVTX) != 0)) return false;
        if (path[0] == '\0') return true;
        *std::strrchr(path, '/') = '\0';
        above = true;
    }
}

// The catalogues are looked for from the running program's own folder first: in
// "locale" beside it, as in the build folder, where they are built; then where an
// install puts them, which leads from the games folder to the locale folder whatever the
// prefix (--prefix, a package's /usr); else in the place the build was configured for.
// A folder found beside the program is used only where nobody else could have put it
// there (a copy of the program under /tmp has a share/locale beside it that anyone can
// make), and then by its real path, which nobody else can lead elsewhere.
const char* find_catalogue_folder(const char* beside, const char* from_program,
                                  const char* configured) {
    static char catalogue_path[2 * PATH_ROOM];
    char program[PATH_ROOM];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length >= PATH_ROOM) return configured;
    program[length] = '\0';
    char* last_slash = std::strrchr(program, '/');
    if (last_slash == nullptr) return configured;
    *last_slash = '\0';
    for (const char* relative : {beside, from_program}) {
        char found[2 * PATH_ROOM];
        std::snprintf(found, sizeof found, "%s/%s", program, relative);
        if (!is_folder(found) || realpath(found, catalogue_path) == nullptr) continue;
        char checked[sizeof catalogue_path];
        std::memcpy(checked, catalogue_path, sizeof checked);
        if (is_trusted_folder(checked)) return catalogue_path;
    }
    return configured;
}

bool name_backslash_escaped() {
    return true;
}

std::size_t next_name_character(const char* text, std::size_t left, std::mbstate_t& state,
                                bool& escaped) {
    wchar_t character;
    const std::size_t length = std::mbrtowc(&character, text, left, &state);
    if (length == 0 || length > left) {  // (size_t)-1 and -2 too: no character here
        state = std::mbstate_t();
        escaped = true;
        return 1;
    }
    escaped = std::iswcntrl(static_cast<wint_t>(character)) || (length == 1 && text[0] == '\\');
    return length;
}

int display_width(const char* text) {
    std::size_t left = std::strlen(text);
    int width = 0;
    std::mbstate_t state = std::mbstate_t();
    while (left > 0) {
        wchar_t character;
        std::size_t length = std::mbrtowc(&character, text, left, &state);
        int columns = 1;
        if (length == 0 || length > left) {
            state = std::mbstate_t();
            length = 1;
        } else {
            columns = wcwidth(character);
        }
        width += columns > 0 ? columns : 0;
        text += length;
        left -= length;
    }
    return width;
}
