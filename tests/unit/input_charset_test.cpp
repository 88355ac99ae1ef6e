/*
 * Checks how the locale's character set steers the key decoder. input_charset_for gives UTF-8
 * reading for UTF-8, ASCII and unknown codesets, and a table of high bytes for single-byte
 * charsets. Decoded characters that code page 437 holds become keys with scan code 0, others are
 * dropped, and bytes the charset cannot read become eight-bit meta.
 */
#include "input_charset.h"
#include "key_decoder.h"
#include "locale_charset.h"
#include "textwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using textwin::terminal::input_charset_for;
using textwin::terminal::InputCharset;
using textwin::terminal::InputEvent;
using textwin::terminal::KeyDecoder;
using textwin::terminal::LocaleCharset;

namespace {

// The bytes are fed at time 0 and drained at time 100, past the 25 delay, so a pending lone byte
// is handed on too.
std::vector<uint16_t> typed(const std::string &bytes, const InputCharset &charset) {
    KeyDecoder decoder(25, charset);
    decoder.feed(bytes.data(), bytes.size(), 0);
    std::vector<uint16_t> keys;
    InputEvent e;
    while (decoder.next(&e, 100)) keys.push_back(e.code);
    return keys;
}

}  // namespace

// UTF-8 locales read UTF-8; so does plain ASCII (C, POSIX), which has no
// characters beyond ASCII to read otherwise.
TEST(InputCharset, Utf8AndAsciiReadUtf8) {
    for (const char *codeset : {"UTF-8", "utf8", "ANSI_X3.4-1968", "no such charset"})
        EXPECT_TRUE(input_charset_for(LocaleCharset::from_codeset(codeset)).utf8) << codeset;
    EXPECT_EQ(typed("Zo\xc3\xab", input_charset_for(LocaleCharset::from_codeset("ANSI_X3.4-1968"))),
              (std::vector<uint16_t>{0x2C5A, 0x186F, 0x0089}));
    // A lone F8h is no UTF-8 character, so it reads as eight-bit meta.
    EXPECT_EQ(typed("\xf8", input_charset_for(LocaleCharset::from_codeset("ANSI_X3.4-1968"))),
              (std::vector<uint16_t>{KEY_ALT_X}))
        << "xterm's eight-bit meta Alt-x under LANG=C";
}

// A single-byte locale: each byte is its character, as the C library's
// converter has it; what code page 437 holds is typed.
TEST(InputCharset, SingleByteLocales) {
    const InputCharset latin1 = input_charset_for(LocaleCharset::from_codeset("ISO-8859-1"));
    EXPECT_FALSE(latin1.utf8);
    // Under Latin-1 each high byte is the character of the same number.
    EXPECT_EQ(latin1.high[0xE9 - 0x80], U'\u00E9');
    EXPECT_EQ(typed("Zo\xeb M\xfcller", latin1),
              (std::vector<uint16_t>{0x2C5A, 0x186F, 0x0089, 0x3920, 0x324D, 0x0081, 0x266C, 0x266C, 0x1265, 0x1372}));
    EXPECT_EQ(typed("\xf8", latin1), (std::vector<uint16_t>{KEY_ALT_X})) << "ø: eight-bit meta";
    const InputCharset latin9 = input_charset_for(LocaleCharset::from_codeset("ISO-8859-15"));
    // The byte the test names as € has no code page 437 character, so it is dropped and only the a
    // arrives.
    EXPECT_EQ(typed("\xa4" "a", latin9), (std::vector<uint16_t>{0x1E61})) << "€ is not in code page 437";
    const InputCharset koi8 = input_charset_for(LocaleCharset::from_codeset("KOI8-R"));
    EXPECT_FALSE(koi8.utf8);
    EXPECT_EQ(koi8.high[0xC1 - 0x80], U'\u0430');
    EXPECT_EQ(typed("\x80\xc1" "a", koi8), (std::vector<uint16_t>{0x00C4, 0x1E61}))
        << "KOI8-R's ─ is in code page 437, its Cyrillic is not";
}
