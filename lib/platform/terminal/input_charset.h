// How the terminal encodes typed characters beyond ASCII, as the user's
// locale says: UTF-8, or one byte per character (ISO 8859-x, KOI8-R ...).
#pragma once

namespace textwin::terminal {

class LocaleCharset;

struct InputCharset {
    bool utf8 = true;
    // Single-byte charsets: the character of each byte 80h-FFh, 0 for a byte
    // that is none. (Multibyte charsets other than UTF-8, such as EUC-JP or
    // Big5, are not read: their bytes beyond ASCII count as no character.)
    char32_t high[128] = {};
};

// The input side of the locale's charset. A charset of plain ASCII (the C
// locale) reads as UTF-8: it has no characters beyond ASCII, so such bytes
// come from a UTF-8 terminal that does not follow the locale, or are
// eight-bit meta, which the UTF-8 reading tells apart as well as can be done.
InputCharset input_charset_for(const LocaleCharset &locale);

}  // namespace textwin::terminal
