/*
 * Turns a grid of 16-bit cells, each an attribute in the high byte and a code page 437 code in the
 * low byte, into terminal output. A copy of what the terminal shows (shown_) lets update send only
 * the cells that differ. For those cells it adds a cursor move only where a cell does not follow
 * the last one written, an SGR from sgr only where the attribute changes, and a switch of
 * character set only where the glyph needs it. A new grid size, or invalidate emptying shown_,
 * clears the screen and repaints every cell.
 */
#include "screen_writer.h"

#include <cstdio>

namespace textwin::terminal {

namespace {
// PC colour order (blue first) to ANSI order (red first).
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Indexed by PC colour number, as 0xRRGGBB; Direct mode splits each entry into its red, green and
// blue bytes.
constexpr uint32_t pc_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void move_to(std::string &out, int row, int col) {
    char buffer[32];
    // Terminal positions count from 1, so row 0, column 0 becomes ESC[1;1H.
    std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row + 1, col + 1);
    out += buffer;
}
}  // namespace

std::string ScreenWriter::sgr(uint8_t attr) const {
    // Example: attr 0x1E gives fg 14 and bg 1; Eight mode then emits ESC[0;33;44;1m (ansi_of_pc[6]
    // is 3, ansi_of_pc[1] is 4).
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    const bool blink = attr & 0x80;
    // The leading 0 resets everything first, so nothing from the previous attribute carries over.
    std::string out = "\x1b[0";
    char buffer[48];
    switch (mode_) {
    case ColourMode::Mono:
        // The library maps attributes for a monochrome screen: 70h is
        // reverse video, intensity is bold.
        if (bg) out += ";7";
        if (fg & 8) out += ";1";
        // Underline only for foreground 1 on background 0, whatever the intensity and blink bits.
        if ((attr & 0x77) == 0x01) out += ";4";
        break;
    case ColourMode::Eight:
        std::snprintf(buffer, sizeof buffer, ";%d;%d", 30 + ansi_of_pc[fg & 7], 40 + ansi_of_pc[bg]);
        out += buffer;
        if (fg & 8) out += ";1";
        break;
    case ColourMode::Sixteen:
        // Intense foregrounds use the bright codes 90-97 here instead of bold.
        std::snprintf(buffer, sizeof buffer, ";%d;%d", (fg & 8 ? 90 : 30) + ansi_of_pc[fg & 7], 40 + ansi_of_pc[bg]);
        out += buffer;
        break;
    case ColourMode::Direct: {
        const uint32_t f = pc_palette[fg], b = pc_palette[bg];
        std::snprintf(buffer, sizeof buffer, ";38;2;%u;%u;%u;48;2;%u;%u;%u", f >> 16, (f >> 8) & 0xFF, f & 0xFF,
                      b >> 16, (b >> 8) & 0xFF, b & 0xFF);
        out += buffer;
        break;
    }
    }
    if (blink) out += ";5";
    out += 'm';
    return out;
}

std::string ScreenWriter::update(const uint16_t *cells, int rows, int cols, int term_rows, int term_cols,
                                 const CursorState &cursor) {
    std::string out;
    const bool full = shown_.size() != static_cast<size_t>(rows * cols) || shown_rows_ != rows || shown_cols_ != cols;
    if (full) {
        shown_.assign(static_cast<size_t>(rows * cols), 0);
        shown_rows_ = rows;
        shown_cols_ = cols;
        out += "\x1b[0m\x1b[2J";
        cursor_known_ = false;
    }
    int attr = -1;
    int at_row = -1, at_col = -1;
    bool line_drawing = false;
    std::string body;
    for (int r = 0; r < rows && r < term_rows; ++r) {
        for (int c = 0; c < cols && c < term_cols; ++c) {
            const size_t i = static_cast<size_t>(r * cols + c);
            const uint16_t cell = cells[i];
            if (!full && shown_[i] == cell) continue;
            shown_[i] = cell;
            // Writing a cell leaves the terminal's cursor one column on, so a run of changed cells
            // needs just one move.
            if (r != at_row || c != at_col) move_to(body, r, c);
            const int a = cell >> 8;
            if (a != attr) {
                body += sgr(static_cast<uint8_t>(a));
                attr = a;
            }
            const ScreenGlyphs::Glyph &glyph = glyphs_[static_cast<uint8_t>(cell & 0xFF)];
            if (glyph.line_drawing != line_drawing) {
                body += line_drawing ? glyphs_.exit_line_drawing() : glyphs_.enter_line_drawing();
                line_drawing = glyph.line_drawing;
            }
            body.append(glyph.bytes, glyph.size);
            at_row = r;
            at_col = c + 1;
        }
    }
    if (line_drawing) body += glyphs_.exit_line_drawing();
    const bool cursor_changed = !cursor_known_ || cursor.row != shown_cursor_.row || cursor.col != shown_cursor_.col ||
                                cursor.visible != shown_cursor_.visible || cursor.block != shown_cursor_.block;
    if (body.empty() && !cursor_changed) return out;
    // The cursor stays hidden while cells are drawn; the attributes are reset afterwards.
    if (!body.empty()) out += "\x1b[?25l" + body + "\x1b[0m";
    if (cursor.visible) {
        move_to(out, cursor.row, cursor.col);
        // The shape is sent only when it changed: 2 is a steady block, 4 a steady underline.
        if (shapes_ && (!cursor_known_ || cursor.block != shown_cursor_.block))
            out += cursor.block ? "\x1b[2 q" : "\x1b[4 q";
        out += "\x1b[?25h";
    } else if (!body.empty() || !cursor_known_ || shown_cursor_.visible) {
        out += "\x1b[?25l";
    }
    shown_cursor_ = cursor;
    cursor_known_ = true;
    return out;
}

}  // namespace textwin::terminal
