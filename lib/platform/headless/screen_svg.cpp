#include "screen_svg.h"
#include "cp437.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace textwin {

namespace {

constexpr int W = svg_cell_width, H = svg_cell_height;
// Each character has its own x, which browsers honour; renderers that take
// only the first (librsvg) advance by the font, so the size makes the usual
// monospace advance of 0.6 em (DejaVu Sans Mono, Menlo, Liberation Mono)
// the cell's width.
constexpr const char *font_size = "16.6";
constexpr int baseline = 15;         // from the top of the cell
constexpr int underline_height = 3;  // the PC's two bottom scan lines of sixteen, rounded up
// The PC toggles blinking cells every 32 frames at 70 Hz.
constexpr const char *blink_period = "0.914s";
constexpr const char *font_family = "'DejaVu Sans Mono', Menlo, Consolas, 'Liberation Mono', monospace";

const char *const palette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// A cell's colours as drawn: the block cursor shows its cell inverted.
struct Paint {
    int background, foreground;
    bool blink;
};

Paint paint_of(uint16_t cell, bool inverted) {
    const int attr = cell >> 8;
    Paint p{(attr >> 4) & 0x07, attr & 0x0F, (attr & 0x80) != 0};
    if (inverted) std::swap(p.background, p.foreground);
    return p;
}

bool blank(uint8_t ch) { return ch == 0x00 || ch == ' ' || ch == 0xFF; }
bool drawn_as_shape(uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }

// Area in picture units, [x0, x1) x [y0, y1).
struct Rect {
    int x0, y0, x1, y1;
};

// Box-drawing characters B3-DA: the weight of the line going up, down,
// left and right from the middle (0 none, 1 single, 2 double). In code page
// 437 the vertical arms of a character share one weight, and so do the
// horizontal ones.
constexpr const char box_arms[][5] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // │ ┤ ╡ ╢ ╖ ╕ ╣ ║
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // ╗ ╝ ╜ ╛ ┐ └ ┴ ┬
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // ├ ─ ┼ ╞ ╟ ╚ ╔ ╩
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // ╦ ╠ ═ ╬ ╧ ╨ ╤ ╥
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
};

struct Band {
    int lo, hi;
};

// Where the lines of an arm of this weight lie across it: one line 2 wide
// through the middle, or two with a gap of 2 between them.
std::vector<Band> bands(int weight, int middle) {
    if (weight == 1) return {{middle - 1, middle + 1}};
    if (weight == 2) return {{middle - 3, middle - 1}, {middle + 1, middle + 3}};
    return {};
}

// Each line of an arm runs from the cell's edge toward the middle. Where it
// stops makes the joins: straight on through the middle when the opposite
// arm goes on and no crossing arm meets this line's side; at the nearer
// crossing line where a crossing arm meets its side (the inner line of a
// double corner, a tee); at the farther one otherwise (the outer line of a
// corner). A single line meets crossing arms only when they come from both
// sides (a tee); with one it turns a corner.
void add_box_lines(std::vector<Rect> &out, int x, int y, const char *arms) {
    enum { Up, Down, Left, Right };
    int weight[4];
    for (int a = 0; a < 4; ++a) weight[a] = arms[a] - '0';
    const int mid_x = x + W / 2, mid_y = y + H / 2;
    for (int a = 0; a < 4; ++a) {
        if (weight[a] == 0) continue;
        const bool vertical = a == Up || a == Down;
        const bool from_start = a == Up || a == Left;  // runs from the top or left edge
        const bool opposite = weight[a ^ 1] > 0;
        // The crossing arms, on the side of the first line and of the last.
        const bool cross_before = vertical ? weight[Left] > 0 : weight[Up] > 0;
        const bool cross_after = vertical ? weight[Right] > 0 : weight[Down] > 0;
        const std::vector<Band> across = bands(weight[a], vertical ? mid_x : mid_y);
        const std::vector<Band> crossing = bands(vertical ? std::max(weight[Left], weight[Right]) : std::max(weight[Up], weight[Down]),
                                                 vertical ? mid_y : mid_x);
        const int middle = vertical ? mid_y : mid_x;
        const int edge = from_start ? (vertical ? y : x) : (vertical ? y + H : x + W);
        for (size_t i = 0; i < across.size(); ++i) {
            const bool met = weight[a] == 1 ? cross_before && cross_after : (i == 0 ? cross_before : cross_after);
            int inner = middle;
            if (opposite && (weight[a] == 1 || !met)) inner = middle;
            else if (crossing.empty()) inner = middle;
            else if (met) inner = from_start ? crossing.front().hi : crossing.back().lo;
            else inner = from_start ? crossing.back().hi : crossing.front().lo;
            const int lo = std::min(edge, inner), hi = std::max(edge, inner);
            if (vertical) out.push_back({across[i].lo, lo, across[i].hi, hi});
            else out.push_back({lo, across[i].lo, hi, across[i].hi});
        }
    }
}

// The area a shape character covers in its cell (for shades, all of it).
void add_shape(std::vector<Rect> &out, int x, int y, uint8_t ch) {
    switch (ch) {
    case 0xDC: out.push_back({x, y + H / 2, x + W, y + H}); return;  // ▄
    case 0xDD: out.push_back({x, y, x + W / 2, y + H}); return;      // ▌
    case 0xDE: out.push_back({x + W / 2, y, x + W, y + H}); return;  // ▐
    case 0xDF: out.push_back({x, y, x + W, y + H / 2}); return;      // ▀
    case 0xB0: case 0xB1: case 0xB2: case 0xDB: out.push_back({x, y, x + W, y + H}); return;
    default: add_box_lines(out, x, y, box_arms[ch - 0xB3]);
    }
}

// How much of the foreground a shape shows: shades in quarters, else all.
int coverage(uint8_t ch) { return ch >= 0xB0 && ch <= 0xB2 ? ch - 0xB0 + 1 : 4; }

// Joins touching rects of one band into one, first along rows, then down
// columns; the result does not depend on the input order.
std::vector<Rect> merged(std::vector<Rect> rects) {
    auto join = [&rects](bool rows) {
        auto band = [rows](const Rect &r) { return rows ? std::tie(r.y0, r.y1) : std::tie(r.x0, r.x1); };
        auto start = [rows](Rect &r) -> int & { return rows ? r.x0 : r.y0; };
        auto end = [rows](Rect &r) -> int & { return rows ? r.x1 : r.y1; };
        std::sort(rects.begin(), rects.end(), [&](Rect a, Rect b) {
            return std::make_tuple(band(a), start(a), end(a)) < std::make_tuple(band(b), start(b), end(b));
        });
        std::vector<Rect> out;
        for (Rect r : rects) {
            if (!out.empty() && band(out.back()) == band(r) && start(r) <= end(out.back()))
                end(out.back()) = std::max(end(out.back()), end(r));
            else
                out.push_back(r);
        }
        rects.swap(out);
    };
    join(true);
    join(false);
    std::sort(rects.begin(), rects.end(),
              [](Rect a, Rect b) { return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1); });
    return rects;
}

std::string rect_element(const Rect &r, int colour) {
    return "<rect x=\"" + std::to_string(r.x0) + "\" y=\"" + std::to_string(r.y0) + "\" width=\"" +
           std::to_string(r.x1 - r.x0) + "\" height=\"" + std::to_string(r.y1 - r.y0) + "\" fill=\"" +
           palette[colour] + "\"/>\n";
}

std::string path_element(const std::vector<Rect> &rects, int colour, int quarters) {
    std::string out = "<path fill=\"" + std::string(palette[colour]) + "\"";
    if (quarters < 4) out += " fill-opacity=\"" + std::string(quarters == 1 ? "0.25" : quarters == 2 ? "0.5" : "0.75") + "\"";
    out += " d=\"";
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect &r = rects[i];
        out += (i ? " M" : "M") + std::to_string(r.x0) + " " + std::to_string(r.y0) + "h" +
               std::to_string(r.x1 - r.x0) + "v" + std::to_string(r.y1 - r.y0) + "h-" +
               std::to_string(r.x1 - r.x0) + "z";
    }
    return out + "\"/>\n";
}

void append_escaped(std::string &out, char32_t cp) {
    switch (cp) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: append_utf8(out, cp);
    }
}

}  // namespace

SvgCursor svg_cursor(int row, int col, int start_line, int end_line) {
    SvgCursor cursor;
    cursor.row = row;
    cursor.col = col;
    if (start_line & 0x30) cursor.shape = SvgCursor::Shape::Hidden;
    else if (end_line - start_line >= 3) cursor.shape = SvgCursor::Shape::Block;
    else cursor.shape = SvgCursor::Shape::Underline;
    return cursor;
}

std::string screen_svg(const uint16_t *cells, int rows, int cols, const SvgCursor &cursor) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    const bool cursor_shown = cursor.shape != SvgCursor::Shape::Hidden && cursor.row >= 0 && cursor.row < rows &&
                              cursor.col >= 0 && cursor.col < cols;
    auto paint = [&](int r, int c) {
        const bool inverted = cursor_shown && cursor.shape == SvgCursor::Shape::Block && r == cursor.row &&
                              c == cursor.col;
        return paint_of(cells[r * cols + c], inverted);
    };

    // Backgrounds: the most common one fills the picture. (Any of the 16
    // colours: the block cursor gives its cell the foreground's.)
    int counts[16] = {};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) ++counts[paint(r, c).background];
    const int base = static_cast<int>(std::max_element(counts, counts + 16) - counts);
    std::map<int, std::vector<Rect>> backgrounds;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (paint(r, c).background != base) backgrounds[paint(r, c).background].push_back({c * W, r * H, c * W + W, r * H + H});
    std::vector<std::pair<Rect, int>> background_rects;
    for (auto &[colour, rects] : backgrounds)
        for (const Rect &r : merged(std::move(rects))) background_rects.push_back({r, colour});
    std::sort(background_rects.begin(), background_rects.end(), [](const auto &a, const auto &b) {
        return std::tie(a.first.y0, a.first.x0) < std::tie(b.first.y0, b.first.x0);
    });

    // Foreground: shapes by (blink, colour, coverage), text runs in reading order.
    std::map<std::tuple<bool, int, int>, std::vector<Rect>> shapes;
    std::string text[2];  // steady, blinking
    for (int r = 0; r < rows; ++r) {
        auto ink = [&](int c) {
            const auto ch = static_cast<uint8_t>(cells[r * cols + c]);
            return !blank(ch) && !drawn_as_shape(ch);
        };
        for (int c = 0; c < cols; ++c) {
            const auto ch = static_cast<uint8_t>(cells[r * cols + c]);
            const Paint p = paint(r, c);
            if (drawn_as_shape(ch)) add_shape(shapes[{p.blink, p.foreground, coverage(ch)}], c * W, r * H, ch);
        }
        for (int c = 0; c < cols; ++c) {
            if (!ink(c)) continue;
            const Paint p = paint(r, c);
            // Blank cells and shapes go with any run; another colour ends it.
            int last = c;
            for (int d = c + 1; d < cols; ++d) {
                if (!ink(d)) continue;
                const Paint q = paint(r, d);
                if (q.foreground != p.foreground || q.blink != p.blink) break;
                last = d;
            }
            std::string xs, glyphs;
            for (int d = c; d <= last; ++d) {
                xs += (d > c ? " " : "") + std::to_string(d * W);
                append_escaped(glyphs, ink(d) ? cp437_to_unicode(static_cast<uint8_t>(cells[r * cols + d])) : U' ');
            }
            text[p.blink] += "<text fill=\"" + std::string(palette[p.foreground]) + "\" x=\"" + xs + "\" y=\"" +
                             std::to_string(r * H + baseline) + "\" xml:space=\"preserve\">" + glyphs + "</text>\n";
            c = last;
        }
    }
    std::string shape_paths[2];
    for (auto &[key, rects] : shapes) {
        const auto [blinking, colour, quarters] = key;
        shape_paths[blinking] += path_element(merged(std::move(rects)), colour, quarters);
    }

    const std::string width = std::to_string(cols * W), height = std::to_string(rows * H);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
                      "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"" + font_family +
                      "\" font-size=\"" + font_size + "\">\n";
    out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + palette[base] + "\"/>\n";
    for (const auto &[rect, colour] : background_rects) out += rect_element(rect, colour);
    out += shape_paths[0] + text[0];
    if (!shape_paths[1].empty() || !text[1].empty()) {
        out += std::string("<g>\n<animate attributeName=\"opacity\" values=\"1;0\" calcMode=\"discrete\" dur=\"") +
               blink_period + "\" repeatCount=\"indefinite\"/>\n" + shape_paths[1] + text[1] + "</g>\n";
    }
    if (cursor_shown && cursor.shape == SvgCursor::Shape::Underline) {
        const Rect r{cursor.col * W, cursor.row * H + H - underline_height, cursor.col * W + W, cursor.row * H + H};
        out += "<rect id=\"cursor\"" + rect_element(r, paint(cursor.row, cursor.col).foreground).substr(5);
    }
    return out + "</svg>\n";
}

}  // namespace textwin
