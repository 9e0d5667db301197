// The platform of the page: the narration's bytes go to the page's script, keys come
// from it, and the puzzle is the text the page hands over. Exit is the C library's: in
// the page it throws out of the module to the script, which then closes the session.
#include "platform/web/page_platform.h"

#include <emscripten.h>

#include "platform/platform.h"
#include "platform/standard_c.h"

// Shift_JIS bytes, whole texts; the script decodes and shows them.
EM_JS(void, page_write, (const char* bytes, int length),
      { pageWrite(HEAPU8.subarray(bytes, bytes + length)); });

// Suspends the module (ASYNCIFY) until the page has a key for it.
EM_ASYNC_JS(int, page_next_key, (), { return await pageNextKey(); });

void start_output() {}

void write_output(const char* bytes, std::size_t length) {
    note_output_line(bytes, length);
    page_write(bytes, static_cast<int>(length));
}

// The page has no terminal: its transcript is standard output alone, and the page
// starts every message on a line of its own.
void end_open_line_on_terminal() {}

int read_key() {
    return page_next_key();
}

// The puzzle text of the session; it lasts as long as the session.
static struct {
    const char* text = "";
    bool ended = false;
} puzzle_stream;

void open_puzzle_text(const char* text) {
    puzzle_stream.text = text;
    puzzle_stream.ended = false;
}

int read_puzzle_byte() {
    if (puzzle_stream.ended || *puzzle_stream.text == '\0') {
        puzzle_stream.ended = true;
        return -1;
    }
    const int byte = static_cast<unsigned char>(*puzzle_stream.text++);
    if (byte == END_OF_FILE_MARK) puzzle_stream.ended = true;
    return puzzle_stream.ended ? -1 : byte;
}

const char* puzzle_stream_name() {
    return "puzzle";
}

int puzzle_stream_failed() {
    return 0;
}
