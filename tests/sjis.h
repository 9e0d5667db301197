// Expected program bytes, written readably: UTF-8 literals turned into Shift_JIS (CP932).
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

// Converts with a single iconv call and throws std::runtime_error when the converter cannot be
// opened or the input fails to convert, so a test never compares against partly converted bytes.
inline std::string convert_encoding(const std::string& text, const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    // Room for twice the input plus 16 bytes: ten input bytes get 36.
    std::string out(text.size() * 2 + 16, '\0');
    char* in_pointer = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* out_pointer = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("cannot convert: " + text);
    // out_left is the room iconv left unused, so this keeps only the bytes it wrote.
    out.resize(out.size() - out_left);
    return out;
}

inline std::string sjis(const std::string& utf8) {
    return convert_encoding(utf8, "CP932", "UTF-8");
}
inline std::string utf8(const std::string& sjis_bytes) {
    return convert_encoding(sjis_bytes, "UTF-8", "CP932");
}
