// The encodings an input comes in, told at its start: bytes as they are (ASCII, UTF-8,
// Shift_JIS, ...), or UTF-16 either way round. Lines are read one byte a character, so
// UTF-16 is decoded into one byte a code unit: an ASCII one as it is, any other
// NON_ASCII_UNIT, a letter that is no cell, blank, rule or line end and none of A to Z.
// Kana, ideographs and the ideographic space U+3000 are thus letters in any encoding.
#pragma once

#include <cstddef>
#include <cstdint>

enum TextEncoding : int8_t { TEXT_BYTES, TEXT_UTF16_LE, TEXT_UTF16_BE };

enum { NON_ASCII_UNIT = 0x80 };

struct TextDecoder {
    TextEncoding encoding;
    int pending;  // UTF-16: the first byte of a code unit cut between two pieces, -1 none
};

// The encoding of an input from its first piece, and the length of its byte order mark
// (UTF-8 or UTF-16), 0 when it has none. Without a mark, UTF-16 is told by its NUL bytes,
// the high halves of ASCII code units: at least two, one code unit in 64, and twice as
// many at one place in a code unit as at the other (where U+3000 and the ideographs
// U+xx00 put theirs). Runs of NULs, as in a file with holes, are no UTF-16.
TextDecoder detect_text_encoding(const unsigned char* bytes, std::size_t length,
                                 std::size_t& mark_length);

// Decodes the next piece of the input in place; returns the length of its text. A code
// unit cut at the piece's end is completed by the next piece.
std::size_t decode_text(TextDecoder& decoder, unsigned char* bytes, std::size_t length);

// Bytes of input for each byte of text: 1, or 2 in UTF-16.
std::size_t input_bytes_per_text_byte(const TextDecoder& decoder);
