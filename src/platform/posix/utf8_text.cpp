#include "platform/utf8_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

static const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 character at the start of `text` (at most `left` bytes), or 0
// when none starts there: a stray byte, a cut sequence, an overlong form, a surrogate.
static std::size_t utf8_character_length(const unsigned char* text, std::size_t left) {
    const unsigned char lead = text[0];
    std::size_t length;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || text[1] < low || text[1] > high) return 0;
    for (std::size_t i = 2; i < length; i++) {
        if (text[i] < 0x80 || text[i] > 0xBF) return 0;
    }
    return length;
}

// UTF-8 as it is, each run of whole characters in one write.
static void write_valid_utf8(const char* text, WriteBytes write, void* context) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t left = std::strlen(text);
    std::size_t run = 0;
    while (run < left) {
        const std::size_t length = utf8_character_length(bytes + run, left - run);
        if (length > 0) {
            run += length;
            continue;
        }
        write(context, reinterpret_cast<const char*>(bytes), run);
        write(context, REPLACEMENT, sizeof REPLACEMENT - 1);
        bytes += run + 1;
        left -= run + 1;
        run = 0;
    }
    write(context, reinterpret_cast<const char*>(bytes), run);
}

static bool is_utf8_or_ascii(const char* codeset) {
    // The C locale's ASCII takes UTF-8 too: a byte above 127 there most likely comes from
    // a UTF-8 terminal whose locale is not set.
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0 ||
           strcasecmp(codeset, "ANSI_X3.4-1968") == 0 || strcasecmp(codeset, "ASCII") == 0;
}

static void write_converted(iconv_t to_utf8, const char* text, WriteBytes write, void* context) {
    char converted[1024];
    char* in = const_cast<char*>(text);  // iconv's prototype; it does not write there
    std::size_t in_left = std::strlen(text);
    while (in_left > 0) {
        char* out = converted;
        std::size_t out_left = sizeof converted;
        const bool stopped =
            iconv(to_utf8, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1);
        const int error = errno;
        write(context, converted, sizeof converted - out_left);
        if (stopped && error != E2BIG) {  // no character of the set starts here
            write(context, REPLACEMENT, sizeof REPLACEMENT - 1);
            iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);
            in++;
            in_left--;
        }
    }
}

void write_as_utf8(const char* text, WriteBytes write, void* context) {
    const char* codeset = nl_langinfo(CODESET);
    if (is_utf8_or_ascii(codeset)) {
        write_valid_utf8(text, write, context);
        return;
    }
    // Opened for each text: a sheet converts a few hundred short ones.
    const iconv_t to_utf8 = iconv_open("UTF-8", codeset);
    if (to_utf8 == reinterpret_cast<iconv_t>(-1)) {
        write_valid_utf8(text, write, context);
        return;
    }
    write_converted(to_utf8, text, write, context);
    iconv_close(to_utf8);
}
