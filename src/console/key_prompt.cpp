#include "console/key_prompt.h"

#include "console/views.h"
#include "platform/exit_status.h"
#include "platform/platform.h"

unsigned char last_key = ' ';
int (*key_source)() = read_key;

static bool in_automatic_mode() {
    return last_key == 'a' || last_key == 'A';
}

void wait_key() {
    if (in_automatic_mode()) return;
    for (;;) {
        // -1 (no terminal) becomes 255: no command, so the pause passes at once.
        last_key = static_cast<unsigned char>(key_source());
        switch (last_key) {
            case 'q':
            case 'Q':
            case '\n':
                exit_process(EXIT_OK);
            case 'b':
            case 'B':
                show_board();
                break;
            case 'h':
            case 'H':
                show_candidates();
                break;
            default:
                return;
        }
    }
}
