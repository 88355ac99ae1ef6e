/*
 * Works out which character set the terminal is expected to speak, and for single-byte sets builds
 * a table of what each byte 80h-FFh stands for. from_environment asks the C library for the
 * codeset of a fresh LC_CTYPE locale. When that locale cannot be made, it reads the set from the
 * locale name in the environment instead. from_codeset then either marks the set as UTF-8 or runs
 * each high byte through iconv into UTF-32BE, keeping only one-column characters. to_unicode and
 * to_byte look that table up in either direction.
 */
#include "locale_charset.h"

#include <cctype>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace textwin::terminal {

namespace {

// Only letters and digits are compared, upper-cased, so "utf-8", "UTF8" and "Utf_8" all count as
// UTF-8.
bool names_utf8(const std::string &codeset) {
    std::string letters;
    for (char c : codeset)
        if (std::isalnum(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return letters == "UTF8";
}

// The locale name the C library would use for character types.
std::string ctype_locale_name() {
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

// "de_DE.ISO-8859-1@euro" names the set ISO-8859-1; "de_DE" names none.
std::string codeset_in_name(const std::string &name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return {};
    // The length runs from after the dot up to the '@'; with no '@', find gives npos and substr
    // takes the rest of the name.
    return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

// A character that takes one column of its own on a terminal.
bool one_column(char32_t ch) {
    // Leaves out controls below A0h, the soft hyphen, surrogates and values past the Unicode
    // range.
    return ch >= 0xA0 && ch != 0xAD && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

}  // namespace

LocaleCharset LocaleCharset::from_environment() {
    std::string codeset;
    // A locale object of its own, so the program's locale stays as it is.
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        codeset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
    } else {
        codeset = codeset_in_name(ctype_locale_name());
        if (codeset.empty()) codeset = "ANSI_X3.4-1968";
    }
    return from_codeset(codeset);
}

LocaleCharset LocaleCharset::from_codeset(const std::string &codeset) {
    LocaleCharset charset;
    charset.codeset_ = codeset;
    charset.utf8_ = names_utf8(codeset);
    if (charset.utf8_) return charset;
    iconv_t converter = iconv_open("UTF-32BE", codeset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return charset;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[8] = {};
        char *in_at = in, *out_at = reinterpret_cast<char *>(out);
        size_t in_left = 1, out_left = sizeof out;
        // Resets the converter's shift state before each byte, so a stateful set carries nothing
        // from one byte to the next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
        // Exactly four output bytes means one whole UTF-32 character; a byte that only starts a
        // longer sequence stays 0 in the table.
        if (result == static_cast<size_t>(-1) || in_left != 0 || sizeof out - out_left != 4) continue;
        const char32_t ch = static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
                            static_cast<char32_t>(out[2]) << 8 | out[3];
        if (one_column(ch)) charset.high_[static_cast<size_t>(byte - 0x80)] = ch;
    }
    iconv_close(converter);
    return charset;
}

char32_t LocaleCharset::to_unicode(uint8_t byte) const {
    if (byte < 0x80) return byte;
    return high_[byte - 0x80];
}

int LocaleCharset::to_byte(char32_t ch) const {
    if (ch < 0x80) return static_cast<int>(ch);
    // Linear scan over the 128 entries; if two bytes give the same character, the lower byte is
    // returned.
    for (size_t i = 0; i < high_.size(); ++i)
        if (high_[i] == ch) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace textwin::terminal
