#include "test_locales.h"

#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

struct LocaleSource {
    const char* name;
    const char* charmap;  // localedef's -f, and what `locale charmap` then says
};

const LocaleSource SOURCES[] = {{"ja_JP.UTF-8", "UTF-8"}, {"ja_JP.SJIS", "SHIFT_JIS"}};

const LocaleSource& source_of(JapaneseLocale locale) {
    return SOURCES[locale == JapaneseLocale::UTF8 ? 0 : 1];
}

// Whether the C library, pointed at `directory`, takes the locale with its charmap.
bool usable(const std::string& directory, const LocaleSource& source) {
    const std::string check =
        "LOCPATH='" + directory + "' LC_ALL=" + source.name + " locale charmap 2>/dev/null";
    FILE* answer = popen(check.c_str(), "r");
    if (answer == nullptr) return false;
    char charmap[64] = "";
    const bool read = fgets(charmap, sizeof charmap, answer) != nullptr;
    pclose(answer);
    return read && std::string(charmap) == std::string(source.charmap) + "\n";
}

// Tests run side by side, each in a process of its own: each builds into a directory of
// its own and renames it into place, so none ever sees a locale half written. The first
// rename wins; the others find the locale there and throw theirs away.
bool build(const std::string& target, const LocaleSource& source) {
    const std::string parent = LOCALE_CACHE_DIR;
    mkdir(parent.c_str(), 0755);
    const std::string scratch = parent + "/building-" + std::to_string(getpid());
    mkdir(scratch.c_str(), 0755);
    // -c: localedef refuses a character map that is not ASCII-compatible without it.
    const std::string make = std::string("localedef -c -f ") + source.charmap + " -i ja_JP '" +
                             scratch + "/" + source.name + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != -1) rename(scratch.c_str(), target.c_str());
    std::system(("rm -rf '" + scratch + "'").c_str());
    return usable(target, source);
}

}  // namespace

const char* locale_name(JapaneseLocale locale) {
    return source_of(locale).name;
}

std::string locale_path(JapaneseLocale locale) {
    const LocaleSource& source = source_of(locale);
    const std::string directory = std::string(LOCALE_CACHE_DIR) + "/" + source.charmap;
    if (!usable(directory, source) && !build(directory, source)) return "";
    return "LOCPATH=" + directory;
}

std::vector<std::string> japanese_environment(JapaneseLocale locale) {
    const std::string path = locale_path(locale);
    if (path.empty()) return {};
    return {path,           std::string("LANG=") + locale_name(locale),
            "LANGUAGE=",    "LC_ALL=",
            "LC_MESSAGES=", "LC_CTYPE="};
}

std::string system_reason(int error, const std::vector<std::string>& environment) {
    int reason_pipe[2];
    if (pipe(reason_pipe) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        close(reason_pipe[0]);
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::setlocale(LC_ALL, "");
        const char* reason = std::strerror(error);
        const ssize_t written = write(reason_pipe[1], reason, std::strlen(reason));
        _exit(written < 0 ? 1 : 0);
    }
    close(reason_pipe[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t count; (count = read(reason_pipe[0], buffer, sizeof buffer)) > 0;) {
        reason.append(buffer, static_cast<std::size_t>(count));
    }
    close(reason_pipe[0]);
    waitpid(child, nullptr, 0);
    return reason;
}
