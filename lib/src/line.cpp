// Joined lines: box-character lines whose ends and crossings join the lines
// of their style already on the screen and the window's border.
#include "internal.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

// A cell's character has a stroke toward each neighbour its line reaches.
enum Stroke { DOWN = 1, UP = 2, RIGHT = 4, LEFT = 8 };

// Strokes of each of the 13 positions of a style.
constexpr int strokes_of_position[13] = {
    DOWN | RIGHT,          // 0 top-left corner
    RIGHT | LEFT,          // 1 top edge
    DOWN | LEFT,           // 2 top-right corner
    DOWN | UP,             // 3 left edge
    0,                     // 4 right edge: same glyph as 3 in every style, classed there
    UP | RIGHT,            // 5 bottom-left corner
    0,                     // 6 bottom edge: same glyph as 1
    UP | LEFT,             // 7 bottom-right corner
    DOWN | UP | RIGHT | LEFT,  // 8 cross
    DOWN | UP | RIGHT,     // 9 left tee
    DOWN | UP | LEFT,      // 10 right tee
    DOWN | RIGHT | LEFT,   // 11 top tee
    UP | RIGHT | LEFT,     // 12 bottom tee
};

// ORs the strokes of every position whose glyph in this style is ch; gives 0 for a character that
// is not in the style. For example, the glyph of position 1 gives RIGHT|LEFT.
int strokes(int ch, int style) {
    int result = 0;
    for (int pos = 0; pos < 13; ++pos)
        if (box_styles[style][pos] == ch) result |= strokes_of_position[pos];
    return result;
}

// Returns -1 off the screen. The BIOS path must move the cursor to read a cell, so it puts the
// cursor back afterwards.
int neighbour(int row, int col) {
    if (row < 0 || col < 0 || row >= video.rows || col >= video.cols) return -1;
    if (video.use_bios) {
        int sr, sc;
        scr_get_cursor(&sr, &sc);
        scr_set_cursor(row, col);
        const int ch = scr_bios_read() & 0xFF;
        scr_set_cursor(sr, sc);
        return ch;
    }
    return vram_get(row, col) & 0xFF;
}

// Off-screen cells count as having no stroke.
bool has_stroke(int row, int col, int style, int stroke) {
    const int ch = neighbour(row, col);
    return ch >= 0 && (strokes(ch, style) & stroke);
}

// Each cell's position comes from its place on the line (start, middle or end) and from whether
// the cells across the line reach toward it. For example, a horizontal middle cell with a line
// only below picks table[1][2], 11, the top tee. A start cell with lines both above and below
// picks 9, the left tee.
int draw_line(int row, int col, int length, int style, int attr, bool horizontal) {
    if (win_count == 0) return set_error(ERR_NO_WINDOW);
    if (style < 0 || style > 5) return set_error(ERR_BAD_BOX);
    attr = scr_map_attr(attr);
    const Window *w = win_active;
    const unsigned char *box = box_styles[style];
    // A length below 2 is drawn as 2, so a line always has a start and an end.
    const int cells = length < 2 ? 2 : length;
    // The last interior row and column, counted from the interior's first.
    const int last_row = w->bottom - w->top - 2 * w->border;
    const int last_col = w->right - w->left - 2 * w->border;
    for (int i = 0; i < cells; ++i) {
        const int r = horizontal ? row : row + i;
        const int c = horizontal ? col + i : col;
        // Drawing stops at the first cell outside the window; cells already drawn stay drawn.
        if (win_check_pos(r, c)) return set_error(ERR_BAD_COORD);
        const int sr = interior_top(w) + r, sc = interior_left(w) + c;
        const int place = i == 0 ? 0 : (i == cells - 1 ? 2 : 1);
        int pos;
        if (horizontal) {
            const bool up = has_stroke(sr - 1, sc, style, DOWN);
            const bool down = has_stroke(sr + 1, sc, style, UP);
            static constexpr int table[3][4] = {{9, 5, 0, 1}, {8, 12, 11, 1}, {10, 7, 2, 1}};
            pos = table[place][up && down ? 0 : up ? 1 : down ? 2 : 3];
        } else {
            const bool left = has_stroke(sr, sc - 1, style, RIGHT);
            const bool right = has_stroke(sr, sc + 1, style, LEFT);
            static constexpr int table[3][4] = {{11, 2, 0, 3}, {8, 10, 9, 3}, {12, 7, 5, 3}};
            pos = table[place][left && right ? 0 : left ? 1 : right ? 2 : 3];
        }
        // When the window's frame has the same edge glyph as the line, a line touching the frame
        // turns that frame cell into a tee, and the line's own end cell becomes a plain edge. For
        // example, a horizontal line at column 0 puts box[9] on the left border.
        if (w->border == 1) {
            const unsigned char *frame = box_styles[w->border_style];
            if (horizontal && frame[3] == box[3]) {
                if (c == 0) {
                    scr_put_cell(sr, w->left, attr, box[9]);
                    pos = 1;
                }
                if (c == last_col) {
                    scr_put_cell(sr, w->right, attr, box[10]);
                    pos = 1;
                }
            } else if (!horizontal && frame[1] == box[1]) {
                if (r == 0) {
                    scr_put_cell(w->top, sc, attr, box[11]);
                    pos = 3;
                }
                if (r == last_row) {
                    scr_put_cell(w->bottom, sc, attr, box[12]);
                    pos = 3;
                }
            }
        }
        win_char_at(r, c, attr, box[pos]);
    }
    return set_error(ERR_OK);
}

}  // namespace

// Draws from row, col to the right.
int line_horizontal(int row, int col, int length, int style, int attr) {
    return draw_line(row, col, length, style, attr, true);
}

// Draws from row, col downward.
int line_vertical(int row, int col, int length, int style, int attr) {
    return draw_line(row, col, length, style, attr, false);
}
