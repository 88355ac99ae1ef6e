// The character set of the user's locale, which is what the terminal is
// expected to speak: either UTF-8, or a table of what each byte stands for.
// Found without touching the program's own locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace textwin::terminal {

class LocaleCharset {
public:
    // The character set of the locale for character types, chosen by
    // LC_ALL, LC_CTYPE and LANG the way the C library chooses it. A locale
    // that is named but not installed is taken by the character set in its
    // name ("de_DE.ISO-8859-1"); one without a name of a set is plain ASCII.
    static LocaleCharset from_environment();
    // A character set by the name the C library's converter knows it by
    // ("UTF-8", "ISO-8859-1", "KOI8-R", "ANSI_X3.4-1968" ...). A name it
    // does not know gives plain ASCII.
    static LocaleCharset from_codeset(const std::string &codeset);

    bool is_utf8() const { return utf8_; }
    const std::string &codeset() const { return codeset_; }

    // For a charset of single bytes: the character a byte stands for, or 0
    // when it stands for no printable character of one column (C1 controls,
    // a soft hyphen, a byte that only starts a longer sequence). Bytes below
    // 80h stand for their ASCII character. Under UTF-8 every byte of 80h and
    // above gives 0: such bytes are parts of sequences.
    char32_t to_unicode(uint8_t byte) const;
    // The single byte that stands for a character, or -1 when there is none.
    int to_byte(char32_t ch) const;

private:
    std::string codeset_;
    bool utf8_ = false;
    std::array<char32_t, 128> high_{};  // bytes 80h-FFh
};

}  // namespace textwin::terminal
