#include "sheet/qr_code.h"

#ifdef MASUMEKURI_HAVE_QRENCODE

#include <qrencode.h>

bool qr_codes_available() {
    return true;
}

bool encode_qr(const char* text, QrCode& code) {
    // Mode hint 8-bit, case kept: libqrencode still packs the runs of digits numerically.
    QRcode* made = QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (made == nullptr) return false;
    code.width = made->width;
    for (int i = 0; i < made->width * made->width; i++) code.dark[i] = made->data[i] & 1;
    QRcode_free(made);
    return true;
}

#else

bool qr_codes_available() {
    return false;
}

bool encode_qr(const char*, QrCode&) {
    return false;
}

#endif
