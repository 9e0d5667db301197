/*
 * Works out an input's encoding from its first piece, from a byte order mark or else from where
 * its NUL bytes fall, then turns UTF-16 pieces in place into one byte per code unit.
 * detect_text_encoding runs on the first piece and returns a decoder with no pending byte.
 * decode_text then carries a code unit's lone first byte over to the next piece in that decoder.
 */
#include "collection/text_encoding.h"

#include <cassert>

static std::size_t byte_order_mark_length(const unsigned char* bytes, std::size_t length,
                                          TextEncoding& encoding) {
    // A UTF-8 mark keeps the encoding as bytes: its 3 bytes are skipped and the rest is read as it
    // is.
    encoding = TEXT_BYTES;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return 3;
    if (length < 2) return 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) encoding = TEXT_UTF16_LE;
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) encoding = TEXT_UTF16_BE;
    return encoding == TEXT_BYTES ? 0 : 2;
}

static TextEncoding encoding_by_nuls(const unsigned char* bytes, std::size_t length) {
    std::size_t nuls[2] = {0, 0};  // at even offsets (UTF-16BE's ASCII), at odd (LE's)
    for (std::size_t i = 0; i < length; i++) nuls[i & 1] += bytes[i] == 0;
    const std::size_t units = length / 2;
    for (int place = 0; place < 2; place++) {
        const std::size_t here = nuls[place];
        const std::size_t there = nuls[1 - place];
        // For example, 200 bytes (100 units) with 40 NULs at odd offsets and none at even ones: 40
        // >= 2, 40 * 64 >= 100 and 40 >= 0, so the input is little-endian. The even place is tried
        // first.
        if (here >= 2 && here * 64 >= units && here >= 2 * there) {
            return place == 0 ? TEXT_UTF16_BE : TEXT_UTF16_LE;
        }
    }
    return TEXT_BYTES;
}

TextDecoder detect_text_encoding(const unsigned char* bytes, std::size_t length,
                                 std::size_t& mark_length) {
    TextEncoding encoding;
    mark_length = byte_order_mark_length(bytes, length, encoding);
    if (mark_length == 0) encoding = encoding_by_nuls(bytes, length);
    return {encoding, -1};
}

static unsigned char text_of_unit(unsigned high, unsigned low) {
    return high == 0 && low < 0x80 ? static_cast<unsigned char>(low)
                                   : static_cast<unsigned char>(NON_ASCII_UNIT);
}

std::size_t decode_text(TextDecoder& decoder, unsigned char* bytes, std::size_t length) {
    if (decoder.encoding == TEXT_BYTES) return length;
    const bool big_endian = decoder.encoding == TEXT_UTF16_BE;
    std::size_t text = 0;
    std::size_t at = 0;
    // A byte kept from the previous piece pairs with this piece's first byte, so the rest of the
    // units start at offset 1.
    if (decoder.pending >= 0 && length > 0) {
        const unsigned first = static_cast<unsigned>(decoder.pending);
        bytes[text++] = big_endian ? text_of_unit(first, bytes[0]) : text_of_unit(bytes[0], first);
        decoder.pending = -1;
        at = 1;
    }
    // Each unit's text goes before the bytes still to decode: in place, front to back.
    for (; at + 1 < length; at += 2) {
        const unsigned first = bytes[at];
        const unsigned second = bytes[at + 1];
        assert(text <= at);
        bytes[text++] = big_endian ? text_of_unit(first, second) : text_of_unit(second, first);
    }
    // An odd byte left at the end produces no text now; it is kept for the next call.
    if (at < length) decoder.pending = bytes[at];
    return text;
}

std::size_t input_bytes_per_text_byte(const TextDecoder& decoder) {
    return decoder.encoding == TEXT_BYTES ? 1 : 2;
}
