#include "console/options.h"

#include <cstring>

#include "console/exit_status.h"
#include "console/output.h"
#include "console/texts.h"
#include "platform/platform.h"

static bool is_option(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

static void print_whole_text(const char* text) {
    print_bytes(text, std::strlen(text));
}

void write_usage_line() {
    write_error_line(
        "usage: masumekuri PUZZLE-FILE (- reads standard input; or --help, --version)");
}

void handle_options(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (!is_option(argv[i])) continue;
        if (std::strcmp(argv[i], "--help") == 0) {
            // A text from the table, so it is written as the narration is: converted to
            // UTF-8 on a UTF-8 terminal, Shift_JIS bytes anywhere else.
            print_whole_text(texts[TEXT_HELP]);
            exit_process(EXIT_ANSWERED);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            print_whole_text("masumekuri " MASUMEKURI_VERSION "\n");
            exit_process(EXIT_ANSWERED);
        }
        write_usage_line();
        exit_process(EXIT_USAGE_ERROR);
    }
}
