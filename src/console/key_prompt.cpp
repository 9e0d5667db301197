/*
 * Pauses the dialogue for a key and acts on the board, candidate and quit keys. The last key is
 * kept in the session, so an "a" or "A" also decides later pauses.
 */
#include "console/key_prompt.h"

#include "cli/exit_status.h"
#include "console/views.h"
#include "platform/platform.h"

static bool in_automatic_mode(const Session& session) {
    return session.last_key == 'a' || session.last_key == 'A';
}

void wait_key(Session& session) {
    // An "a" or "A" read by an earlier pause reaches the default case and stays in last_key; while
    // it does, every pause returns at once.
    if (in_automatic_mode(session)) return;
    for (;;) {
        // -1 (no terminal) becomes 255: no command, so the pause passes at once.
        session.last_key = static_cast<unsigned char>(session.key_source());
        switch (session.last_key) {
            case 'q':
            case 'Q':
            case '\n':
                exit_process(EXIT_OK);
            case 'b':
            case 'B':
                show_board(session);
                break;
            case 'h':
            case 'H':
                show_candidates(session);
                break;
            default:
                return;
        }
    }
}
