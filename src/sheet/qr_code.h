// QR codes for the sheet's links to the coach's page, made by libqrencode when the build
// found it (MASUMEKURI_HAVE_QRENCODE); without it, none can be made.
#pragma once

#include <cstdint>

enum { QR_WIDTH_MAX = 177 };  // modules a side, at version 40

struct QrCode {
    int width;                                  // modules a side
    uint8_t dark[QR_WIDTH_MAX * QR_WIDTH_MAX];  // row by row: 1 for a dark module
};

bool qr_codes_available();

// The smallest QR code of `text` (bytes, as they are) at error correction level M, which
// a smudge on paper does not defeat; false when none holds it or none can be made.
bool encode_qr(const char* text, QrCode& code);
