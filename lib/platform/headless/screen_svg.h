// A screen as an SVG picture, for documentation and for looking at a test's
// screen in a browser: the PC's 16 colours, the code page 437 glyphs and the
// cursor, each cell 10 x 20 units.
//
// - Backgrounds: the most common background fills the picture; every other
//   run of equal background is one rect (runs that repeat on the rows below
//   are one taller rect).
// - Box-drawing (B3-DA), block (DB-DF) and shade (B0-B2) characters are
//   drawn as shapes, so lines join from cell to cell whatever font the
//   viewer has; shades are their colour at 25, 50 or 75 % over the
//   background. One path per colour.
// - Other characters are Unicode text in a monospace font, one <text> per
//   run of equal foreground on a row, each character placed at its cell
//   (and the font sized so that a renderer which places only a run's first
//   character still lands the others on their cells, near enough).
// - Blinking cells (attribute bit 7; the background takes bits 4-6) are
//   drawn in their visible phase, inside a group that viewers which play SVG
//   animation blink like the PC does (0.46 s on, 0.46 s off).
// - The cursor: an underline in the cell's foreground colour, or for a block
//   cursor the cell in inverse colours; nothing when hidden.
//
// The same screen always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace textwin {

struct SvgCursor {
    enum class Shape { Hidden, Underline, Block };
    int row = 0, col = 0;
    Shape shape = Shape::Hidden;
};

// The cursor as its start and end scan lines describe it: hidden when the
// start line has bit 4 or 5 set (30h and 3Fh hide it), a block when it
// covers four scan lines or more (as the terminal backend shows it), an
// underline otherwise.
SvgCursor svg_cursor(int row, int col, int start_line, int end_line);

// cells: rows x cols, row by row; low byte the character (code page 437),
// high byte the attribute. A cursor outside the screen is not drawn.
std::string screen_svg(const uint16_t *cells, int rows, int cols, const SvgCursor &cursor);

// The size of one cell in the picture's units.
inline constexpr int svg_cell_width = 10;
inline constexpr int svg_cell_height = 20;

}  // namespace textwin
