/*
 * Tests how ScreenWriter turns a grid of 16-bit cells, with the attribute in the high byte and the
 * CP437 character in the low byte, into terminal output. The first tests cover SGR colours per
 * colour mode, updates that send only what changed since the previous call, clipping to a smaller
 * terminal, and cursor position, shape and visibility. The charset tests feed the writer's bytes
 * into TerminalModel, which decodes them the way a terminal in the given locale would, tracking
 * the cursor, the current SGR and the G0/G1 line-drawing state for each cell. Each charset case
 * pairs a locale charset with a terminfo line-drawing set, and a chart of all 256 glyphs checks
 * that every cell lands exactly once with the right character and colour. The last test reads real
 * terminfo entries through TERM.
 */
#include "screen_writer.h"

#include "cp437.h"
#include "locale_charset.h"
#include "terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace textwin::terminal;

namespace {
// A 25 by 80 screen filled with one cell value; the default 0x0720 is a space with attribute 0x07.
std::vector<uint16_t> grid(uint16_t cell = 0x0720) { return std::vector<uint16_t>(25 * 80, cell); }
}  // namespace

TEST(ScreenWriter, ColoursPerMode) {
    // The SGR parameters follow the standard ANSI codes. 0x1E, background 1 and foreground E, goes
    // out as bright yellow 93 on blue 44 in sixteen colours, and as 33 plus bold 1 in eight
    // colours. The 0x80 bit of 0x86 becomes blink 5, and direct colour spells out RGB triples.
    // Mono keeps only reverse 7 for 0x70 and bold 1 for the bright 0x0F.
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x1E), "\x1b[0;93;44m");
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x4F), "\x1b[0;97;41m");
    EXPECT_EQ(ScreenWriter(ColourMode::Sixteen).sgr(0x86), "\x1b[0;33;40;5m");
    EXPECT_EQ(ScreenWriter(ColourMode::Eight).sgr(0x1E), "\x1b[0;33;44;1m");
    EXPECT_EQ(ScreenWriter(ColourMode::Direct).sgr(0x06), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");
    EXPECT_EQ(ScreenWriter(ColourMode::Mono).sgr(0x70), "\x1b[0;7m");
    EXPECT_EQ(ScreenWriter(ColourMode::Mono).sgr(0x0F), "\x1b[0;1m");
}

TEST(ScreenWriter, OnlyChangedCellsAreSent) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    CursorState cursor;
    // The first update has no earlier frame to compare with, so it clears the screen with ESC [2J;
    // the same frame sent again produces nothing.
    const std::string full = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "");
    // Two cells on the last row change, so the next update moves to the 1-based position 25;2 and
    // writes 12 without clearing, in under 60 bytes.
    cells[24 * 80 + 1] = 0x1B31;
    cells[24 * 80 + 2] = 0x1B32;
    const std::string small = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(small.find("\x1b[25;2H"), std::string::npos);
    EXPECT_NE(small.find("12"), std::string::npos);
    EXPECT_LT(small.size(), 60u);
    EXPECT_EQ(small.find("\x1b[2J"), std::string::npos);
}

TEST(ScreenWriter, GlyphsAsUtf8AndClipping) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    cells[0] = 0x07C9;
    cells[79] = 0x0701;
    CursorState cursor;
    // The terminal is 24 by 79 while the grid is 25 by 80. Cell 0, 0x07C9, goes out as the three
    // UTF-8 bytes of ╔, while cell 79 lies past the terminal's last column, so its glyph is never
    // sent.
    const std::string out = writer.update(cells.data(), 25, 80, 24, 79, cursor);
    EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos);   // double top-left corner
    EXPECT_EQ(out.find("\xe2\x98\xba"), std::string::npos);   // column 79 lies off a 79-column terminal
}

TEST(ScreenWriter, CursorVisibilityAndShape) {
    ScreenWriter writer(ColourMode::Sixteen);
    std::vector<uint16_t> cells = grid();
    // The braces give row 3, column 4, visible and not a block, which the writer places at the
    // 1-based 4;5. Turning on block sends the steady-block cursor style ESC [2 q. Hiding sends
    // only ESC [?25l, and a second identical update sends nothing.
    CursorState cursor{3, 4, true, false};
    writer.update(cells.data(), 25, 80, 25, 80, cursor);
    cursor.block = true;
    const std::string block = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(block.find("\x1b[2 q"), std::string::npos);
    EXPECT_NE(block.find("\x1b[4;5H"), std::string::npos);
    cursor.visible = false;
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "\x1b[?25l");
    EXPECT_EQ(writer.update(cells.data(), 25, 80, 25, 80, cursor), "");
}

// ---- Character sets ------------------------------------------------------

namespace {

// Line-drawing sets as terminfo gives them (infocmp -1 of each entry).
const LineDrawingCaps xterm_set{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
// Each set lists pairs of a VT100 line-drawing character followed by the byte this terminal prints
// for it. Then come the sequences to enter and leave the set, and a one-time enabling sequence.
// tmux switches with SO and SI after its enable sequence designates the graphics set as G1, and
// rxvt_set maps the arrows and the block to its own bytes, such as 0 to E.
const LineDrawingCaps tmux_set{"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
                               "\x1b(B\x1b)0"};
const LineDrawingCaps rxvt_set{"+C,D-A.B0E``aaffgghFiGjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
                               "\x1b(B", ""};
// A terminal with no line-drawing set, so every glyph must fall back to the locale or to ASCII.
const LineDrawingCaps no_set{};

// What the VT100 line-drawing set shows for each of its characters.
char32_t vt100_graphic_shown(char graphic) {
    // The two strings pair up by position, so q shows ─ and 0 shows █; a character not in the list
    // gives 0.
    static const std::u32string from = U"`afghijklmnopqrstuvwxyz{|}~+,-.0";
    static const std::u32string shown = U"◆▒°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·→←↑↓█";
    const size_t at = from.find(static_cast<char32_t>(graphic));
    return at == std::u32string::npos ? 0 : shown[at];
}

// A terminal that follows the locale: takes the writer's bytes and keeps
// what each cell shows, failing the test on anything a real terminal would
// not show as exactly one cell (an undecodable byte, a control, a cell past
// the right edge with autowrap off).
class TerminalModel {
public:
    // What one screen cell ended up holding: the character shown, whether it came through the
    // line-drawing set, the SGR parameters in force when it was written, and how many times it was
    // written, so that a cell drawn twice or never can be caught.
    struct Cell {
        char32_t ch = 0;
        bool graphic = false;
        std::string sgr;
        int writes = 0;
    };

    TerminalModel(const LocaleCharset &charset, const LineDrawingCaps &caps)
        : charset_(charset), caps_(caps), cells_(25 * 80) {}

    // Walks the bytes once, each branch returning the index after what it consumed. ESC starts a
    // designation or a CSI, SO and SI switch between G1 and G0, any other C0 byte or DEL fails the
    // test, and everything else is one character.
    void feed(const std::string &bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const uint8_t b = static_cast<uint8_t>(bytes[i]);
            if (b == 0x1b) {
                i = escape(bytes, i);
            } else if (b == 0x0e || b == 0x0f) {
                shifted_ = b == 0x0e;
                ++i;
            } else if (b < 0x20 || b == 0x7f) {
                ADD_FAILURE() << "control byte " << int(b) << " at " << i;
                ++i;
            } else {
                i = character(bytes, i);
            }
        }
    }
    // Whether the next character is read through the line-drawing set, which depends both on the
    // shift state and on what was designated into G0 or G1.
    bool in_graphics() const { return shifted_ ? g1_graphics_ : g0_graphics_; }
    const Cell &at(int row, int col) const { return cells_[static_cast<size_t>(row * 80 + col)]; }

private:
    // ESC ( and ESC ) designate G0 and G1, where a final 0 picks line drawing and anything else
    // leaves it. In a CSI the parameters run up to the first byte from 0x40 to 0x7E. H moves the
    // cursor from 1-based to 0-based, m records the parameters as the current SGR, and other
    // finals such as J, l or the q of ESC [2 q are consumed without effect.
    size_t escape(const std::string &s, size_t i) {
        if (i + 2 < s.size() && (s[i + 1] == '(' || s[i + 1] == ')')) {
            (s[i + 1] == '(' ? g0_graphics_ : g1_graphics_) = s[i + 2] == '0';
            return i + 3;
        }
        if (i + 1 < s.size() && s[i + 1] == '[') {
            size_t end = i + 2;
            while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7e)) ++end;
            if (end >= s.size()) {
                ADD_FAILURE() << "cut-off control sequence";
                return s.size();
            }
            const std::string params = s.substr(i + 2, end - i - 2);
            if (s[end] == 'H') {
                row_ = std::atoi(params.c_str()) - 1;
                col_ = std::atoi(params.c_str() + params.find(';') + 1) - 1;
            } else if (s[end] == 'm') {
                sgr_ = params;
            }
            return end + 1;
        }
        ADD_FAILURE() << "unknown escape at " << i;
        return i + 1;
    }

    // In a UTF-8 locale the lead byte gives the count of continuation bytes, and the mask keeps
    // its payload bits. For E2 95 94 the count is 2 and E2 & 0x0F = 2, then (2 << 6) | 0x15 = 0x95
    // and (0x95 << 6) | 0x14 = 0x2554, which is ╔. In other locales, bytes 0x80 to 0x9F are C1
    // controls, and a byte the charset maps to 0 fails the test as meaningless.
    size_t character(const std::string &s, size_t i) {
        char32_t ch = 0;
        size_t next = i + 1;
        const uint8_t b = static_cast<uint8_t>(s[i]);
        if (charset_.is_utf8() && b >= 0x80) {
            const int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
            if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
                ADD_FAILURE() << "broken UTF-8 at " << i;
                return next;
            }
            ch = b & (0x3f >> extra);
            for (int k = 1; k <= extra; ++k) ch = ch << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3f);
            next = i + 1 + static_cast<size_t>(extra);
        } else if (b >= 0x80 && b < 0xa0) {
            ADD_FAILURE() << "C1 control byte " << int(b) << " at " << i;
            return next;
        } else {
            ch = charset_.to_unicode(b);
            if (!ch) {
                ADD_FAILURE() << "byte " << int(b) << " means nothing in " << charset_.codeset();
                return next;
            }
        }
        bool graphic = false;
        // Inside the line-drawing set the raw byte is looked up among the terminal's bytes in the
        // caps pairs and shown as its VT100 character's glyph, so with rxvt_set a received E
        // becomes 0 and shows █. A byte not found in the pairs keeps its locale meaning and is not
        // marked graphic.
        if (in_graphics()) {
            // The terminal's own character back to the VT100 one it stands for.
            for (size_t k = 0; k + 1 < caps_.chars.size(); k += 2)
                if (static_cast<uint8_t>(caps_.chars[k + 1]) == b) {
                    ch = vt100_graphic_shown(caps_.chars[k]);
                    graphic = true;
                    break;
                }
        }
        // No autowrap is modelled: a character after column 79 fails the test instead of moving to
        // the next row.
        if (row_ < 0 || row_ >= 25 || col_ < 0 || col_ >= 80) {
            ADD_FAILURE() << "a cell outside the screen at row " << row_ << " column " << col_;
            return next;
        }
        Cell &cell = cells_[static_cast<size_t>(row_ * 80 + col_)];
        // The cell takes the current SGR and counts one more write; the cursor then advances one
        // column.
        cell = Cell{ch, graphic, sgr_, cell.writes + 1};
        ++col_;
        return next;
    }

    LocaleCharset charset_;
    LineDrawingCaps caps_;
    std::vector<Cell> cells_;
    int row_ = 0, col_ = 0;
    std::string sgr_;
    bool shifted_ = false, g0_graphics_ = false, g1_graphics_ = false;
};

// All 256 glyphs side by side at the left and again at the right edge of
// rows 0-15, with colours that change within runs of line drawing.
std::vector<uint16_t> glyph_chart() {
    // Glyph g sits at row g / 16, column g % 16, and again at column 64 + g % 16, so the right
    // copy ends on column 79. The attribute cycles 0x1F, 0x2F, 0x3F by column, so colours change
    // between neighbouring cells even inside a run of box characters.
    std::vector<uint16_t> cells = grid();
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const uint16_t attr = static_cast<uint16_t>(0x1F + (c % 3) * 0x10);
            const uint16_t cell = static_cast<uint16_t>(attr << 8 | (r * 16 + c));
            cells[static_cast<size_t>(r * 80 + c)] = cell;
            cells[static_cast<size_t>(r * 80 + 64 + c)] = cell;
        }
    return cells;
}

struct CharsetCase {
    const char *name;
    LocaleCharset charset;
    LineDrawingCaps caps;
};

// Each case is a locale charset paired with a terminal's line-drawing set; ANSI_X3.4-1968 is the
// codeset name for ASCII. The names also serve as keys for ClosestGlyphPerTerminal.
std::vector<CharsetCase> charset_cases() {
    const LocaleCharset latin1 = LocaleCharset::from_codeset("ISO-8859-1");
    const LocaleCharset ascii = LocaleCharset::from_codeset("ANSI_X3.4-1968");
    return {
        {"UTF-8", LocaleCharset::from_codeset("UTF-8"), xterm_set},
        {"Latin-1 xterm", latin1, xterm_set},
        {"Latin-1 tmux", latin1, tmux_set},
        {"ASCII xterm", ascii, xterm_set},
        {"ASCII tmux", ascii, tmux_set},
        {"ASCII rxvt-unicode", ascii, rxvt_set},
        {"ASCII without line drawing", ascii, no_set},
        {"KOI8-R xterm", LocaleCharset::from_codeset("KOI8-R"), xterm_set},
        {"Latin-9 without line drawing", LocaleCharset::from_codeset("ISO-8859-15"), no_set},
    };
}

// Draws the glyph chart in one full update. The model first gets the caps' enable sequence, as a
// terminal would have received it before any drawing, so that tmux's SO lands in a G1 that already
// holds line drawing. If bytes is given, it receives the writer's output.
TerminalModel shown_chart(const CharsetCase &c, std::string *bytes = nullptr) {
    ScreenWriter writer(ColourMode::Sixteen, true, ScreenGlyphs(c.charset, c.caps));
    const std::vector<uint16_t> cells = glyph_chart();
    TerminalModel terminal(c.charset, c.caps);
    const std::string out = writer.update(cells.data(), 25, 80, 25, 80, CursorState{});
    terminal.feed(c.caps.enable);
    terminal.feed(out);
    if (bytes) *bytes = out;
    return terminal;
}

}  // namespace

TEST(ScreenWriterCharset, EveryGlyphIsOneCellInEveryCharset) {
    for (const CharsetCase &c : charset_cases()) {
        SCOPED_TRACE(c.name);
        // The model must end in the normal set, and every one of the 2000 cells, blank ones
        // included, must be written exactly once, which catches a glyph sent as zero cells or as
        // several.
        const TerminalModel terminal = shown_chart(c);
        EXPECT_FALSE(terminal.in_graphics()) << "left in the line-drawing set";
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) ASSERT_EQ(terminal.at(r, col).writes, 1) << r << "," << col;
        for (int g = 0; g < 256; ++g) {
            SCOPED_TRACE("glyph " + std::to_string(g));
            const TerminalModel::Cell &left = terminal.at(g / 16, g % 16), &right = terminal.at(g / 16, 64 + g % 16);
            // Both copies must look alike, so a glyph shows the same at the right edge as at the
            // left.
            EXPECT_EQ(left.ch, right.ch);
            const char32_t unicode = textwin::cp437_to_unicode(static_cast<uint8_t>(g));
            const int byte = c.charset.to_byte(unicode);
            // A glyph whose Unicode character the locale encodes as a printable byte, or any glyph
            // under UTF-8, must arrive as that very character and not through line drawing.
            // Otherwise, unless the line-drawing set carried it, the fallback must be printable
            // ASCII.
            if (c.charset.is_utf8() || (byte >= 0x20 && byte != 0x7f && !(byte >= 0x80 && byte < 0xa0))) {
                // What the locale has goes out as itself.
                EXPECT_EQ(left.ch, unicode);
                EXPECT_FALSE(left.graphic);
            } else if (!left.graphic) {
                EXPECT_TRUE(left.ch >= 0x20 && left.ch < 0x7f) << "not plain ASCII: " << uint32_t(left.ch);
            }
        }
    }
}

TEST(ScreenWriterCharset, ClosestGlyphPerTerminal) {
    struct Expect {
        const char *charset_case;
        uint8_t glyph;
        char32_t shown;
        bool graphic;
    };
    const Expect expectations[] = {
        {"Latin-1 xterm", 0xC9, U'┌', true},   // double lines as the single-line set
        {"Latin-1 xterm", 0xCD, U'─', true},  {"Latin-1 xterm", 0xBA, U'│', true},
        {"Latin-1 xterm", 0xCE, U'┼', true},  {"Latin-1 xterm", 0xD1, U'┬', true},
        {"Latin-1 xterm", 0xB1, U'▒', true},   // shades as the checkerboard
        {"Latin-1 xterm", 0xDB, U'#', false},  // xterm's set has no block
        {"Latin-1 xterm", 0x82, U'é', false},  // the locale's own byte
        {"Latin-1 xterm", 0xF8, U'°', false},  // ... before the line-drawing set's
        {"Latin-1 xterm", 0xAB, U'½', false},  {"Latin-1 xterm", 0xAE, U'«', false},
        {"Latin-1 xterm", 0xF1, U'±', false},
        {"Latin-1 xterm", 0xE3, U'π', true},   {"Latin-1 xterm", 0xF3, U'≤', true},
        {"Latin-1 xterm", 0x1A, U'>', false},  // no arrows in xterm's set
        {"Latin-1 xterm", 0x01, U'o', false},
        {"ASCII tmux", 0xDB, U'█', true},      {"ASCII tmux", 0xDF, U'█', true},
        {"ASCII tmux", 0xF8, U'°', true},      {"ASCII tmux", 0x9C, U'£', true},
        {"ASCII tmux", 0x1A, U'→', true},      {"ASCII tmux", 0x82, U'e', false},
        {"ASCII tmux", 0x9A, U'U', false},     {"ASCII tmux", 0xE1, U'B', false},
        {"ASCII rxvt-unicode", 0xDB, U'█', true}, {"ASCII rxvt-unicode", 0x10, U'→', true},
        {"ASCII without line drawing", 0xC9, U'+', false}, {"ASCII without line drawing", 0xCD, U'=', false},
        {"ASCII without line drawing", 0xC4, U'-', false}, {"ASCII without line drawing", 0xBA, U'|', false},
        {"ASCII without line drawing", 0xB0, U':', false}, {"ASCII without line drawing", 0xDB, U'#', false},
        {"ASCII without line drawing", 0x00, U' ', false}, {"ASCII without line drawing", 0xFF, U' ', false},
        {"KOI8-R xterm", 0xC9, U'╔', false},   // KOI8-R has double lines itself
        {"KOI8-R xterm", 0xC4, U'─', true},    // but its ─ is 80h, a C1 control to most terminals
        {"Latin-9 without line drawing", 0xAC, U'/', false},  // ¼ is not in Latin-9
        {"Latin-9 without line drawing", 0x81, U'ü', false},
    };
    // Only expectations whose name matches the current case are checked, each at the glyph's left
    // copy in the chart.
    for (const CharsetCase &c : charset_cases()) {
        const TerminalModel terminal = shown_chart(c);
        for (const Expect &e : expectations) {
            if (std::string(e.charset_case) != c.name) continue;
            SCOPED_TRACE(std::string(c.name) + " glyph " + std::to_string(e.glyph));
            EXPECT_EQ(terminal.at(e.glyph / 16, e.glyph % 16).ch, e.shown);
            EXPECT_EQ(terminal.at(e.glyph / 16, e.glyph % 16).graphic, e.graphic);
        }
    }
}

TEST(ScreenWriterCharset, ColoursAreTheSameInEveryCharset) {
    const std::vector<CharsetCase> cases = charset_cases();
    // The UTF-8 case is the reference: whatever a charset does with glyphs, each cell must be
    // written under the same SGR parameters as there.
    const TerminalModel reference = shown_chart(cases[0]);
    for (const CharsetCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TerminalModel terminal = shown_chart(c);
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) ASSERT_EQ(terminal.at(r, col).sgr, reference.at(r, col).sgr);
    }
}

TEST(ScreenWriterCharset, LineDrawingIsEnteredAndLeftAroundEachRun) {
    const LocaleCharset ascii = LocaleCharset::from_codeset("ANSI_X3.4-1968");
    ScreenWriter writer(ColourMode::Sixteen, true, ScreenGlyphs(ascii, xterm_set));
    std::vector<uint16_t> cells = grid();
    CursorState cursor{5, 5, true, false};
    // The first update sends the whole blank frame, so the later ones contain only the changed
    // cells.
    writer.update(cells.data(), 25, 80, 25, 80, cursor);
    // A box edge and a word after it: one switch in, one back, nothing left.
    for (int c = 10; c < 20; ++c) cells[2 * 80 + c] = 0x07CD;
    cells[2 * 80 + 20] = 0x0741;
    std::string out = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    // The ten ═ cells share one attribute, so ESC (0 is sent once before them and ESC (B once
    // before the A, with no switch per cell.
    EXPECT_NE(out.find("\x1b(0qqqqqqqqqq\x1b(BA"), std::string::npos) << out;
    // An update that ends on line drawing leaves it before the cursor is placed.
    cells[3 * 80 + 79] = 0x07BF;
    out = writer.update(cells.data(), 25, 80, 25, 80, cursor);
    EXPECT_NE(out.find("\x1b(0k\x1b(B"), std::string::npos) << out;
    // The model starts in the normal set and sees only this update, which must leave it there.
    TerminalModel terminal(ascii, xterm_set);
    terminal.feed(out);
    EXPECT_FALSE(terminal.in_graphics());
    // rxvt-unicode's own character for the block.
    ScreenWriter rxvt(ColourMode::Sixteen, true, ScreenGlyphs(ascii, rxvt_set));
    cells[3 * 80 + 79] = 0x07DB;
    // A fresh writer sends the whole frame, with the block at row 3, column 79 written as rxvt's E
    // inside the set.
    EXPECT_NE(rxvt.update(cells.data(), 25, 80, 25, 80, cursor).find("\x1b(0E"), std::string::npos);
}

TEST(ScreenWriterCharset, Utf8LocaleSendsNoLineDrawingSequences) {
    // Under UTF-8 the locale has every glyph as a character, so tmux's set goes unused: its enable
    // sequence is empty, no SO is sent, and ╔ goes out as UTF-8.
    const ScreenGlyphs glyphs(LocaleCharset::from_codeset("UTF-8"), tmux_set);
    EXPECT_FALSE(glyphs.uses_line_drawing());
    EXPECT_EQ(glyphs.enable_line_drawing(), "");
    std::string bytes;
    shown_chart({"UTF-8 tmux", LocaleCharset::from_codeset("UTF-8"), tmux_set}, &bytes);
    EXPECT_EQ(bytes.find('\x0e'), std::string::npos);
    EXPECT_NE(bytes.find("\xe2\x95\x94"), std::string::npos);  // ╔ as UTF-8
}

TEST(ScreenWriterCharset, EnablingSequenceOnlyWhereTheSetIsUsed) {
    const LocaleCharset ascii = LocaleCharset::from_codeset("ANSI_X3.4-1968");
    // For the ASCII locale the tmux set is used, so enable_line_drawing returns the set's own
    // enable sequence and exit_line_drawing returns its SI.
    EXPECT_EQ(ScreenGlyphs(ascii, tmux_set).enable_line_drawing(), "\x1b(B\x1b)0");
    EXPECT_EQ(ScreenGlyphs(ascii, tmux_set).exit_line_drawing(), "\x0f");
    // A set without a way back is not used at all.
    const ScreenGlyphs half(ascii, LineDrawingCaps{xterm_set.chars, "\x1b(0", "", ""});
    EXPECT_FALSE(half.uses_line_drawing());
    // 0xC9 is the double top-left corner, which falls back to + without the set.
    EXPECT_EQ(half[0xC9].bytes[0], '+');
}

TEST(ScreenWriterCharset, TerminfoDescribesTheLineDrawingSet) {
    // getenv's result is copied before setenv, which may invalidate the pointer getenv returned.
    const char *saved = std::getenv("TERM");
    const std::string saved_term = saved ? saved : "";
    setenv("TERM", "xterm", 1);
    // Each read follows the TERM set just before it, so these checks need xterm, screen and vt100
    // entries in the system's terminfo database.
    const TermCaps xterm = read_terminfo(1);
    setenv("TERM", "screen", 1);
    const TermCaps screen = read_terminfo(1);
    setenv("TERM", "vt100", 1);
    const TermCaps vt100 = read_terminfo(1);
    // TERM is put back, or unset if it was unset before, ahead of any expectation, so later tests
    // see the original value.
    if (saved) setenv("TERM", saved_term.c_str(), 1);
    else unsetenv("TERM");
    EXPECT_EQ(xterm.line_drawing.enter, "\x1b(0");
    EXPECT_EQ(xterm.line_drawing.exit, "\x1b(B");
    EXPECT_NE(xterm.line_drawing.chars.find("qq"), std::string::npos);
    EXPECT_EQ(screen.line_drawing.enter, "\x0e");
    EXPECT_EQ(screen.line_drawing.enable, "\x1b(B\x1b)0");
    EXPECT_EQ(vt100.line_drawing.exit, "\x0f");  // no padding left in
}
