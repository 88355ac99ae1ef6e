// Every code page 437 glyph and every box style with joined lines, to see
// how this terminal and locale show them. A key ends it; the glyphs 80h-FFh
// are then written to standard output, as the locale's charset has them.
#include "textwin.h"
#include "textwin_terminal.h"

#include <cstdio>
#include <string>

namespace {
const char *const style_names[] = {"single", "double", "double sides", "double top", "block", "none"};
const char hex_digits[] = "0123456789ABCDEF";
}  // namespace

int main() {
    if (textwin_start_terminal("example_charset") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_puts_centred(0, 0x1F, "Code page 437 glyphs and box styles: a key ends");

    win_open(2, 0, 20, 38, BOX_SINGLE, 0x1E, 0x1F);
    win_title("[ glyphs 00-FF ]", TITLE_CENTRE, 0x1E);
    for (int c = 0; c < 16; ++c) scr_put_cell(3, 5 + 2 * c, 0x1E, hex_digits[c]);
    for (int r = 0; r < 16; ++r) {
        scr_put_cell(4 + r, 2, 0x1E, hex_digits[r]);
        scr_put_cell(4 + r, 3, 0x1E, '0');
        for (int c = 0; c < 16; ++c) scr_put_cell(4 + r, 5 + 2 * c, 0x1F, r * 16 + c);
    }

    for (int style = 0; style < 6; ++style) {
        const int top = 2 + (style / 2) * 7, left = 41 + (style % 2) * 20;
        win_open(top, left, top + 5, left + 18, style, 0x70, 0x70);
        win_text_at(0, 0, 0x70, style_names[style]);
        line_horizontal(2, 0, 17, style, 0x70);
        line_vertical(0, 13, 4, style, 0x70);
    }
    scr_put_string(22, 2, 0x17, "The glyphs 80-FF go to standard output at the end.");

    key_read();
    for (int half = 0; half < 2; ++half) {
        std::string line = half ? "C0-FF: " : "80-BF: ";
        for (int ch = 0x80 + half * 0x40; ch < 0xC0 + half * 0x40; ++ch) line += static_cast<char>(ch);
        textwin_output_line(line.c_str());
    }
    textwin_exit(0);
}
