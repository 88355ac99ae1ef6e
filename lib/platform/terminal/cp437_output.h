// Code page 437 as the user's terminal and standard output can take it: as
// UTF-8 under a UTF-8 locale; under any other locale each glyph as the
// locale's own byte where its charset has the character, else from the
// terminal's line-drawing set (box lines, shades, blocks, a few symbols),
// else as the nearest plain ASCII character. Every glyph is one column.
#pragma once

#include "locale_charset.h"
#include "terminfo.h"

#include <array>
#include <cstdint>
#include <string>

namespace textwin::terminal {

class ScreenGlyphs {
public:
    struct Glyph {
        char bytes[3];
        uint8_t size;
        bool line_drawing;  // to be sent inside the line-drawing set
    };

    // Every glyph as UTF-8.
    ScreenGlyphs();
    // For a terminal that follows the locale's charset and has the given
    // line-drawing set (under a UTF-8 locale: every glyph as UTF-8).
    ScreenGlyphs(const LocaleCharset &charset, const LineDrawingCaps &caps);

    const Glyph &operator[](uint8_t ch) const { return glyphs_[ch]; }
    bool uses_line_drawing() const { return uses_line_drawing_; }
    // Sent once when the screen is taken, to make the set available.
    const std::string &enable_line_drawing() const { return enable_; }
    const std::string &enter_line_drawing() const { return enter_; }
    const std::string &exit_line_drawing() const { return exit_; }

private:
    std::array<Glyph, 256> glyphs_{};
    bool uses_line_drawing_ = false;
    std::string enable_, enter_, exit_;
};

// A line of code page 437 text for standard output in the locale's charset.
// Bell, backspace, tab, line feed and carriage return stay controls, as
// they were on the PC's console; every other byte is its glyph.
std::string cp437_text_for_locale(const std::string &line, const LocaleCharset &charset);

}  // namespace textwin::terminal
