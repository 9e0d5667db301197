#include "console/output.h"

void print_bytes(Session& session, const char* bytes, std::size_t length) {
    session.output_sink->write(bytes, length);
}

std::size_t format_decimal(char* out, int value) {
    char reversed[11];
    std::size_t count = 0;
    // Work on the negative side, where every int fits (INT_MIN has no positive twin).
    int rest = value < 0 ? value : -value;
    do {
        reversed[count++] = static_cast<char>('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    std::size_t length = 0;
    if (value < 0) out[length++] = '-';
    while (count > 0) out[length++] = reversed[--count];
    return length;
}

void print_text(Session& session, TextId id, int a, int b, int c, int d) {
    const int values[4] = {a, b, c, d};
    int next_value = 0;
    // The longest text is about 100 bytes; four numbers add at most 44.
    char line[256];
    std::size_t length = 0;
    for (const char* p = texts[id]; *p != '\0' && length + 11 < sizeof line; p++) {
        if (p[0] == '%' && p[1] == 'd' && next_value < 4) {
            length += format_decimal(line + length, values[next_value++]);
            p++;
        } else {
            line[length++] = *p;
        }
    }
    session.output_sink->write(line, length);
}
