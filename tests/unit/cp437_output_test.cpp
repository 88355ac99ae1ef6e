#include "cp437_output.h"

#include "cp437.h"

#include <gtest/gtest.h>

using namespace textwin::terminal;

namespace {

struct TextCase {
    const char *codeset;
    std::string cp437;
    std::string expected;
};

// "Zoë Müller, ½ kg at 5°" and a box corner, as the programs hold them.
const std::string name_line = "Zo\x89 M\x81ller, \xAB kg at 5\xF8 \xC9";

TEST(StandardOutputText, Cp437ComesOutInTheLocalesCharset) {
    const TextCase cases[] = {
        {"UTF-8", name_line, "Zoë Müller, ½ kg at 5° ╔"},
        {"ISO-8859-1", name_line, "Zo\xEB M\xFCller, \xBD kg at 5\xB0 +"},
        {"ISO-8859-15", name_line, "Zo\xEB M\xFCller, / kg at 5\xB0 +"},  // Latin-9 has no ½
        {"ANSI_X3.4-1968", name_line, "Zoe Muller, / kg at 5o +"},
        // KOI8-R's own double lines; its degree sign is 9Ch, which terminals
        // take for a C1 control, so the look-alike.
        {"KOI8-R", "\xC9\xCD\xBB \xF8", "\xA5\xA0\xA8 o"},
        // Glyphs of the control range, except the console's own controls.
        {"UTF-8", "\x01 a\tb\x07\r\n", "☺ a\tb\x07\r\n"},
        {"ANSI_X3.4-1968", "\x01\x1a\x7f", "o>^"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.codeset);
        EXPECT_EQ(cp437_text_for_locale(c.cp437, LocaleCharset::from_codeset(c.codeset)), c.expected);
    }
}

TEST(StandardOutputText, NothingButOneCharacterPerGlyph) {
    // Never an escape sequence (no line-drawing set on standard output),
    // never a C1 control byte, one byte per glyph in an 8-bit charset.
    for (const char *codeset : {"ISO-8859-1", "ANSI_X3.4-1968", "KOI8-R", "CP1252"}) {
        const LocaleCharset charset = LocaleCharset::from_codeset(codeset);
        for (int g = 0x0E; g < 256; ++g) {
            if (g == 0x0D) continue;
            const std::string out = cp437_text_for_locale(std::string(1, static_cast<char>(g)), charset);
            ASSERT_EQ(out.size(), 1u) << codeset << " glyph " << g;
            const uint8_t b = static_cast<uint8_t>(out[0]);
            EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b >= 0xA0) << codeset << " glyph " << g << " gave " << int(b);
            if (b >= 0xA0) {
                EXPECT_EQ(charset.to_unicode(b), textwin::cp437_to_unicode(static_cast<uint8_t>(g)));
            }
        }
    }
}

TEST(StandardOutputText, AsciiLookAlikes) {
    const std::pair<uint8_t, char> cases[] = {
        {0x80, 'C'}, {0x82, 'e'}, {0x9A, 'U'}, {0xA5, 'N'}, {0xA8, '?'}, {0xAD, '!'}, {0xB3, '|'}, {0xBA, '|'},
        {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'}, {0xC5, '+'}, {0xDB, '#'}, {0xB0, ':'}, {0xE0, 'a'}, {0xF1, '+'},
        {0xF2, '>'}, {0xF3, '<'}, {0xFD, '2'}, {0xFF, ' '}, {0x00, ' '}, {0x18, '^'}, {0x19, 'v'}, {0x41, 'A'},
    };
    for (const auto &[glyph, ascii] : cases) EXPECT_EQ(textwin::cp437_to_ascii(glyph), ascii) << int(glyph);
}

}  // namespace
