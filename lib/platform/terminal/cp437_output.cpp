#include "cp437_output.h"

#include "cp437.h"

namespace textwin::terminal {

namespace {

// The VT100 line-drawing character that stands for a glyph: double and mixed
// lines become the single line of the same shape, shades the checkerboard,
// blocks and half blocks the solid block. 0 when the set has nothing like it.
char vt100_graphic_for(char32_t ch) {
    struct Pair {
        char32_t glyph;
        char graphic;
    };
    static constexpr Pair pairs[] = {
        {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'},
        {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
        {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'},
        {U'└', 'm'}, {U'╚', 'm'}, {U'╘', 'm'}, {U'╙', 'm'},
        {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'},
        {U'├', 't'}, {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'},
        {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
        {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'},
        {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'}, {U'╨', 'v'},
        {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'},
        {U'░', 'a'}, {U'▒', 'a'}, {U'▓', 'a'},
        {U'█', '0'}, {U'▄', '0'}, {U'▀', '0'}, {U'▌', '0'}, {U'▐', '0'},
        {U'♦', '`'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'},
        {U'·', '~'}, {U'∙', '~'}, {U'•', '~'},
        {U'►', '+'}, {U'→', '+'}, {U'◄', ','}, {U'←', ','},
        {U'▲', '-'}, {U'↑', '-'}, {U'▼', '.'}, {U'↓', '.'},
    };
    for (const Pair &pair : pairs)
        if (pair.glyph == ch) return pair.graphic;
    return 0;
}

// What the terminal wants sent for a VT100 graphic character (its acsc
// pairs), or 0 when it has none for it.
char terminal_graphic(const std::string &acs_chars, char graphic) {
    for (size_t i = 0; i + 1 < acs_chars.size(); i += 2)
        if (acs_chars[i] == graphic) return acs_chars[i + 1];
    return 0;
}

// A byte that every terminal shows as one character: printable ASCII, or
// A0h-FFh. Most terminals take 80h-9Fh as C1 controls (9Bh starts a control
// sequence) even where the charset has characters there, as KOI8-R does.
bool sendable(int byte) { return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA0 && byte <= 0xFF); }

ScreenGlyphs::Glyph single_byte(char byte, bool line_drawing) {
    ScreenGlyphs::Glyph glyph{};
    glyph.bytes[0] = byte;
    glyph.size = 1;
    glyph.line_drawing = line_drawing;
    return glyph;
}

}  // namespace

ScreenGlyphs::ScreenGlyphs() {
    for (int ch = 0; ch < 256; ++ch) {
        std::string utf8;
        append_utf8(utf8, cp437_to_unicode(static_cast<uint8_t>(ch)));
        Glyph &glyph = glyphs_[static_cast<size_t>(ch)];
        glyph.size = static_cast<uint8_t>(utf8.size());
        for (size_t i = 0; i < utf8.size(); ++i) glyph.bytes[i] = utf8[i];
    }
}

ScreenGlyphs::ScreenGlyphs(const LocaleCharset &charset, const LineDrawingCaps &caps) : ScreenGlyphs() {
    if (charset.is_utf8()) return;
    const bool has_set = !caps.enter.empty() && !caps.exit.empty();
    for (int ch = 0; ch < 256; ++ch) {
        const char32_t unicode = cp437_to_unicode(static_cast<uint8_t>(ch));
        Glyph &glyph = glyphs_[static_cast<size_t>(ch)];
        if (const int byte = charset.to_byte(unicode); sendable(byte)) {
            glyph = single_byte(static_cast<char>(byte), false);
            continue;
        }
        const char graphic = has_set ? terminal_graphic(caps.chars, vt100_graphic_for(unicode)) : 0;
        if (graphic) {
            glyph = single_byte(graphic, true);
            uses_line_drawing_ = true;
        } else {
            glyph = single_byte(cp437_to_ascii(static_cast<uint8_t>(ch)), false);
        }
    }
    if (uses_line_drawing_) {
        enable_ = caps.enable;
        enter_ = caps.enter;
        exit_ = caps.exit;
    }
}

std::string cp437_text_for_locale(const std::string &line, const LocaleCharset &charset) {
    std::string out;
    for (const char c : line) {
        const uint8_t ch = static_cast<uint8_t>(c);
        if (ch == 0x07 || ch == 0x08 || ch == 0x09 || ch == 0x0A || ch == 0x0D) {
            out += c;
            continue;
        }
        const char32_t unicode = cp437_to_unicode(ch);
        if (charset.is_utf8()) {
            append_utf8(out, unicode);
        } else if (const int byte = charset.to_byte(unicode); sendable(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += cp437_to_ascii(ch);
        }
    }
    return out;
}

}  // namespace textwin::terminal
