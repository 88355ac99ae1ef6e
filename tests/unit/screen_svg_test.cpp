// The SVG picture of a screen, read back loosely: which colour each cell's
// background shows, which glyph in which colour each cell's text shows, what
// the shapes of line and block characters cover, where the cursor is.
#include "screen_svg.h"
#include "cp437.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using textwin::screen_svg;
using textwin::svg_cursor;
using textwin::SvgCursor;

namespace {

// Size of one cell in SVG units; the picture is cols * W wide and rows * H high, which is how
// Picture finds the grid.
constexpr int W = textwin::svg_cell_width, H = textwin::svg_cell_height;

// The PC's colours, 0 to 15.
const char *const pc_colours[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// Attribute in the high byte, character in the low byte.
uint16_t cell(uint8_t attr, uint8_t ch) { return static_cast<uint16_t>(attr << 8 | ch); }

// One start tag as the loose parser below read it: quotes are stripped from the attribute values,
// but entities are left as written.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string content;    // of a <text>, as written (entities not expanded)
    bool blinking = false;  // inside a group that has an <animate>
};

struct Box {
    double x0, y0, x1, y1;
    // Half-open on the right and bottom, so a point on a shared edge belongs to one box only.
    bool contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Splits UTF-8 into code points by gathering, after each lead byte, the continuation bytes of the
// form 10xxxxxx.
std::vector<std::string> code_points(const std::string &utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

// &amp; is undone last, so text written as &amp;lt; comes back as &lt;, not as <.
std::string unescaped(std::string text) {
    for (const auto &[entity, ch] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), ch);
    return text;
}

// Parses a space-separated list such as a text's x attribute, one value per character; stod
// reports how many characters it used, and that count moves the position on.
std::vector<double> numbers(const std::string &list) {
    std::vector<double> out;
    size_t at = 0;
    while (at < list.size()) {
        size_t used = 0;
        out.push_back(std::stod(list.substr(at), &used));
        at += used;
        while (at < list.size() && list[at] == ' ') ++at;
    }
    return out;
}

// The rects of a path written as "Mx yhWvHh-Wz" pieces.
std::vector<Box> path_boxes(const std::string &d) {
    std::vector<Box> out;
    // Each piece starts at an M. The five numbers are the corner, the width, the height and the
    // step back along the bottom, which must be -width so the piece is a closed rectangle.
    for (size_t at = d.find('M'); at != std::string::npos; at = d.find('M', at + 1)) {
        double x, y, w, h, back;
        EXPECT_EQ(std::sscanf(d.c_str() + at, "M%lf %lfh%lfv%lfh%lfz", &x, &y, &w, &h, &back), 5) << d.substr(at, 30);
        EXPECT_EQ(back, -w);
        out.push_back({x, y, x + w, y + h});
    }
    return out;
}

// What a picture shows, cell by cell.
struct Picture {
    std::string svg;
    std::vector<Element> elements;
    int rows = 0, cols = 0;
    // One entry per cell, row by row: background fill, glyph and text fill, each an empty string
    // where nothing covers the cell.
    std::vector<std::string> background, glyph, ink;
    std::vector<bool> blinking;
    // One path element: its fill, its fill-opacity (empty if absent), whether it blinks, and the
    // rectangles its d attribute holds.
    struct Shape {
        std::string fill, opacity;
        bool blinking;
        std::vector<Box> boxes;
    };
    std::vector<Shape> shapes;

    // The grid size comes from the root's width and height divided by the cell size. Elements are
    // visited in document order, so a later rect paints over an earlier one, as in SVG; a rect
    // with an id is the cursor and paints no background.
    explicit Picture(std::string text) : svg(std::move(text)) {
        parse();
        const Element &root = elements.at(0);
        EXPECT_EQ(root.name, "svg");
        cols = std::stoi(root.attrs.at("width")) / W;
        rows = std::stoi(root.attrs.at("height")) / H;
        EXPECT_EQ(root.attrs.at("viewBox"), "0 0 " + root.attrs.at("width") + " " + root.attrs.at("height"));
        EXPECT_NE(root.attrs.at("font-family").find("monospace"), std::string::npos);
        const size_t n = static_cast<size_t>(rows * cols);
        background.assign(n, "");
        glyph.assign(n, "");
        ink.assign(n, "");
        blinking.assign(n, false);
        for (const Element &e : elements) {
            if (e.name == "rect" && !e.attrs.count("id")) paint_rect(e);
            if (e.name == "text") place_text(e);
            if (e.name == "path")
                shapes.push_back({e.attrs.at("fill"), e.attrs.count("fill-opacity") ? e.attrs.at("fill-opacity") : "",
                                  e.blinking, path_boxes(e.attrs.at("d"))});
        }
    }

    // A loose scanner, not an XML parser: every '<' opens a tag, and name="value" pairs are read
    // up to the tag's '>'. Closing tags are skipped, except that </g> ends the current group. A
    // group counts as blinking only from its <animate> on, so elements before the animate in the
    // same group are not marked.
    void parse() {
        bool in_group = false, group_blinks = false;
        for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
            // Both flags are cleared before closing tags are skipped, so the next group starts
            // without blinking.
            if (svg.compare(at, 4, "</g>") == 0) in_group = group_blinks = false;
            if (svg[at + 1] == '/') continue;
            const size_t end = svg.find('>', at);
            ASSERT_NE(end, std::string::npos);
            Element e;
            size_t i = at + 1;
            while (i < end && svg[i] != ' ' && svg[i] != '/') e.name += svg[i++];
            while (i < end) {
                const size_t equals = svg.find("=\"", i);
                if (equals == std::string::npos || equals > end) break;
                // The attribute name runs from just after the last space before the =" to the =.
                const size_t name_start = svg.rfind(' ', equals) + 1;
                const size_t close = svg.find('"', equals + 2);
                e.attrs[svg.substr(name_start, equals - name_start)] = svg.substr(equals + 2, close - equals - 2);
                i = close + 1;
            }
            if (e.name == "g") in_group = true;
            if (e.name == "animate" && in_group) group_blinks = true;
            e.blinking = group_blinks;
            // A text's content runs to its </text>, and scanning resumes there, so nothing inside
            // the text is taken for a tag.
            if (e.name == "text") {
                const size_t close = svg.find("</text>", end);
                ASSERT_NE(close, std::string::npos);
                e.content = svg.substr(end + 1, close - end - 1);
                at = close;
            }
            elements.push_back(e);
        }
    }

    // x and y default to 0, as in SVG. A cell takes the rect's fill when the cell's centre lies
    // inside it, so a rect that misses a centre does not paint that cell.
    void paint_rect(const Element &e) {
        const Box box{std::stod(e.attrs.count("x") ? e.attrs.at("x") : "0"),
                      std::stod(e.attrs.count("y") ? e.attrs.at("y") : "0"), 0, 0};
        const Box full{box.x0, box.y0, box.x0 + std::stod(e.attrs.at("width")), box.y0 + std::stod(e.attrs.at("height"))};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (full.contains(c * W + W / 2.0, r * H + H / 2.0)) background[r * cols + c] = e.attrs.at("fill");
    }

    // The row comes from the baseline y. Each character's x must be a whole multiple of W, so 3 *
    // W gives column 3. Spaces leave their cell without a glyph, so a blank cell reads as an empty
    // string whatever its text run's colour.
    void place_text(const Element &e) {
        EXPECT_EQ(e.attrs.at("xml:space"), "preserve");
        EXPECT_EQ(e.content.find('<'), std::string::npos);
        const std::vector<std::string> chars = code_points(unescaped(e.content));
        const std::vector<double> xs = numbers(e.attrs.at("x"));
        ASSERT_EQ(xs.size(), chars.size()) << "one x per character: " << e.content;
        const double y = std::stod(e.attrs.at("y"));
        const int row = static_cast<int>(y) / H;
        EXPECT_GT(y - row * H, H / 2) << "the baseline lies in the lower half of the cell";
        for (size_t i = 0; i < chars.size(); ++i) {
            ASSERT_EQ(static_cast<int>(xs[i]) % W, 0) << "characters sit at their cells";
            const int col = static_cast<int>(xs[i]) / W;
            ASSERT_TRUE(row < rows && col < cols);
            const size_t k = static_cast<size_t>(row * cols + col);
            if (chars[i] == " ") continue;
            EXPECT_EQ(glyph[k], "") << "two glyphs in row " << row << ", column " << col;
            glyph[k] = chars[i];
            ink[k] = e.attrs.at("fill");
            blinking[k] = e.blinking;
        }
    }

    std::string bg(int r, int c) const { return background[r * cols + c]; }
    std::string text(int r, int c) const { return glyph[r * cols + c]; }
    std::string colour(int r, int c) const { return ink[r * cols + c]; }
    int count(const std::string &name) const {
        int n = 0;
        for (const Element &e : elements) n += e.name == name;
        return n;
    }
    const Element *cursor() const {
        for (const Element &e : elements)
            if (e.attrs.count("id") && e.attrs.at("id") == "cursor") return &e;
        return nullptr;
    }
    // The colour a shape shows at a point ("" for none).
    std::string shape_at(double x, double y) const {
        std::string found;
        // Where several shapes cover the point, the last one wins, as a later shape paints over an
        // earlier one.
        for (const Shape &s : shapes)
            for (const Box &b : s.boxes)
                if (b.contains(x, y)) found = s.fill;
        return found;
    }
    // A cell's shapes sampled every 2 units: '#' covered, '.' not.
    std::vector<std::string> art(int r, int c) const {
        std::vector<std::string> out;
        for (int y = 1; y < H; y += 2) {
            std::string line;
            for (int x = 1; x < W; x += 2) line += shape_at(c * W + x, r * H + y).empty() ? '.' : '#';
            out.push_back(line);
        }
        return out;
    }
};

// Renders the cells with screen_svg and parses the result; without a cursor argument the default
// SvgCursor is used.
Picture picture(const std::vector<uint16_t> &cells, int rows, int cols, SvgCursor cursor = {}) {
    return Picture(screen_svg(cells.data(), rows, cols, cursor));
}

}  // namespace

TEST(ScreenSvg, EveryBackgroundAndForegroundColourOfThePc) {
    // Row r has background r, column c foreground c; the lower half blinks
    // (bit 7), which leaves the background to bits 4-6.
    std::vector<uint16_t> cells;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) cells.push_back(cell(static_cast<uint8_t>(r << 4 | c), 'A' + c));
    const Picture p = picture(cells, 16, 16);
    ASSERT_EQ(p.rows, 16);
    ASSERT_EQ(p.cols, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            SCOPED_TRACE("attribute " + std::to_string(r << 4 | c));
            EXPECT_EQ(p.bg(r, c), pc_colours[r & 7]);
            EXPECT_EQ(p.text(r, c), std::string(1, static_cast<char>('A' + c)));
            EXPECT_EQ(p.colour(r, c), pc_colours[c]);
            // Blinking is read from the group the text sits in; the parser marks a group as
            // blinking when it holds an <animate>.
            EXPECT_EQ(p.blinking[r * 16 + c], r >= 8);
        }
}

TEST(ScreenSvg, GlyphsAreCodePage437AndMarkupIsEscaped) {
    // Markup characters, spaces, and four bytes that code page 437 shows as symbols. Spaces give
    // no glyph, which is why the expected list has an empty string at each space.
    const std::string line = "a<b & c>d \x03\xE1\x7F\x01";
    std::vector<uint16_t> cells;
    for (unsigned char ch : line) cells.push_back(cell(0x07, ch));
    const Picture p = picture(cells, 1, static_cast<int>(line.size()));
    const std::vector<std::string> expected = {"a", "<", "b", "", "&", "", "c", ">", "d", "", "♥", "ß", "⌂", "☺"};
    for (size_t c = 0; c < expected.size(); ++c) EXPECT_EQ(p.text(0, static_cast<int>(c)), expected[c]) << c;
    // The whole row has one attribute, so it is a single text element.
    EXPECT_EQ(p.count("text"), 1);
    EXPECT_NE(p.svg.find("a&lt;b &amp; c&gt;d"), std::string::npos) << p.svg;
    // Every & in the file starts one of the three entities.
    for (size_t at = p.svg.find('&'); at != std::string::npos; at = p.svg.find('&', at + 1))
        EXPECT_TRUE(p.svg.compare(at, 5, "&amp;") == 0 || p.svg.compare(at, 4, "&lt;") == 0 ||
                    p.svg.compare(at, 4, "&gt;") == 0)
            << p.svg.substr(at, 10);
}

TEST(ScreenSvg, RunsOfEqualColourAreOneElement) {
    // Row 0: "Hi there" white on blue, the space light grey (a blank cell
    // goes with any run); then "AB" yellow, "CD" white. Row 1: the same
    // blue, then a red run. Row 2: as row 1 (one rect for both), and "xy"
    // where only y blinks.
    std::vector<uint16_t> cells(3 * 16, cell(0x10, ' '));
    const std::string words = "Hi there";
    // Index 2 is the space of "Hi there", light grey on blue; a blank does not end the white run,
    // so the eight characters stay one text.
    for (size_t i = 0; i < words.size(); ++i) cells[i] = cell(i == 2 ? 0x17 : 0x1F, words[i]);
    cells[9] = cell(0x1E, 'A');
    cells[10] = cell(0x1E, 'B');
    cells[11] = cell(0x1F, 'C');
    cells[12] = cell(0x1F, 'D');
    for (int r = 1; r <= 2; ++r)
        for (int c = 4; c < 10; ++c) cells[r * 16 + c] = cell(0x40, ' ');
    cells[2 * 16 + 12] = cell(0x1F, 'x');
    cells[2 * 16 + 13] = cell(0x9F, 'y');
    const Picture p = picture(cells, 3, 16);
    EXPECT_EQ(p.count("text"), 5) << p.svg;  // "Hi there", "AB", "CD", "x", "y"
    // One rect is the blue background of the whole picture. The red cells of rows 1 and 2 share
    // columns 4 to 9, so one rect spans both rows.
    EXPECT_EQ(p.count("rect"), 2) << "the blue picture and one red rect for both rows\n" << p.svg;
    EXPECT_EQ(p.bg(1, 3), pc_colours[1]);
    EXPECT_EQ(p.bg(2, 9), pc_colours[4]);
    EXPECT_EQ(p.bg(2, 10), pc_colours[1]);
    EXPECT_EQ(p.colour(0, 3), pc_colours[15]);
    EXPECT_EQ(p.colour(0, 10), pc_colours[14]);
    EXPECT_EQ(p.colour(0, 11), pc_colours[15]);
    // x and y have the same colours, but only y blinks, so they are separate texts; the blink does
    // not change y's ink.
    EXPECT_FALSE(p.blinking[2 * 16 + 12]);
    EXPECT_TRUE(p.blinking[2 * 16 + 13]);
    EXPECT_EQ(p.colour(2, 13), pc_colours[15]);
}

TEST(ScreenSvg, BoxLinesJoinAcrossCells) {
    // Frames of every kind of join: double, single, and the two mixtures.
    const std::vector<std::string> rows = {
        "╔═╦═╗ ┌─┬─┐ ╒═╤═╕ ╓─╥─╖",
        "║ ║ ║ │ │ │ │ │ │ ║ ║ ║",
        "╠═╬═╣ ├─┼─┤ ╞═╪═╡ ╟─╫─╢",
        "║ ║ ║ │ │ │ │ │ │ ║ ║ ║",
        "╚═╩═╝ └─┴─┘ ╘═╧═╛ ╙─╨─╜",
    };
    // The screen in code page 437, by looking each glyph up.
    std::map<std::string, uint8_t> cp437;
    // Converts each byte in this range to its glyph and keeps the reverse map, so each frame glyph
    // above finds its byte; cp437.at fails for any glyph outside the range.
    for (int ch = 0xB3; ch <= 0xDA; ++ch) {
        std::string glyph;
        textwin::append_utf8(glyph, textwin::cp437_to_unicode(static_cast<uint8_t>(ch)));
        cp437[glyph] = static_cast<uint8_t>(ch);
    }
    const int cols = 23;
    std::vector<uint16_t> cells;
    for (const std::string &row : rows) {
        const std::vector<std::string> glyphs = code_points(row);
        ASSERT_EQ(static_cast<int>(glyphs.size()), cols) << row;
        for (const std::string &g : glyphs) cells.push_back(cell(0x1F, g == " " ? ' ' : cp437.at(g)));
    }
    const Picture p = picture(cells, 5, cols);
    // A frame cell is any non-space character inside the grid; cells beyond the grid count as
    // blank.
    auto box = [&](int r, int c) {
        return r >= 0 && r < 5 && c >= 0 && c < cols && static_cast<uint8_t>(cells[r * cols + c]) != ' ';
    };
    // What a cell's shapes cover just inside one of its edges.
    auto edge = [&](int r, int c, char side) {
        std::string covered;
        const bool across_x = side == 'T' || side == 'B';
        for (int i = 0; i < (across_x ? W : H); ++i) {
            // Samples a strip half a unit in from the named side, one point per unit along it: 'L'
            // and 'R' run down the cell, 'T' and 'B' across it.
            const double x = across_x ? c * W + i + 0.5 : side == 'L' ? c * W + 0.5 : c * W + W - 0.5;
            const double y = across_x ? (side == 'T' ? r * H + 0.5 : r * H + H - 0.5) : r * H + i + 0.5;
            covered += p.shape_at(x, y).empty() ? '.' : '#';
        }
        return covered;
    };
    // The spaces between the four frames are skipped, and they act as the blank neighbours at
    // which no line may leave.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!box(r, c)) continue;
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            // A line that leaves through an edge goes on in the neighbour at
            // the same place; where no neighbour is, nothing leaves.
            const std::string right = edge(r, c, 'R'), below = edge(r, c, 'B');
            if (box(r, c + 1)) {
                EXPECT_NE(right.find('#'), std::string::npos);
                EXPECT_EQ(right, edge(r, c + 1, 'L'));
            } else {
                EXPECT_EQ(right.find('#'), std::string::npos) << right;
            }
            if (box(r + 1, c)) {
                EXPECT_NE(below.find('#'), std::string::npos);
                EXPECT_EQ(below, edge(r + 1, c, 'T'));
            } else {
                EXPECT_EQ(below.find('#'), std::string::npos) << below;
            }
            if (!box(r, c - 1)) {
                EXPECT_EQ(edge(r, c, 'L').find('#'), std::string::npos);
            }
            if (!box(r - 1, c)) {
                EXPECT_EQ(edge(r, c, 'T').find('#'), std::string::npos);
            }
            EXPECT_EQ(p.text(r, c), "") << "drawn as a shape, not as text";
        }
    // Inside the cells: corners and tees meet the way the glyphs show.
    using Art = std::vector<std::string>;
    // Art as Picture::art samples it, one string per sampling row, with '#' where a shape covers
    // the point. Double lines show as two parallel strokes and single lines as one, and the mixed
    // corners and tees combine both.
    const std::map<std::pair<int, int>, Art> expected = {
        {{0, 0}, {".....", ".....", ".....", ".####", ".#...", ".#.##", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╔
        {{0, 2}, {".....", ".....", ".....", "#####", ".....", "##.##", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╦
        {{2, 2}, {".#.#.", ".#.#.", ".#.#.", "##.##", ".....", "##.##", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╬
        {{2, 4}, {".#.#.", ".#.#.", ".#.#.", "##.#.", "...#.", "##.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╣
        {{0, 12}, {".....", ".....", ".....", "..###", "..#..", "..###", "..#..", "..#..", "..#..", "..#.."}},  // ╒
        {{0, 14}, {".....", ".....", ".....", "#####", ".....", "#####", "..#..", "..#..", "..#..", "..#.."}},  // ╤
        {{2, 14}, {"..#..", "..#..", "..#..", "#####", "..#..", "#####", "..#..", "..#..", "..#..", "..#.."}},  // ╪
        {{0, 18}, {".....", ".....", ".....", ".....", ".####", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╓
        {{2, 18}, {".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.##", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#."}},  // ╟
        {{2, 8}, {"..#..", "..#..", "..#..", "..#..", "#####", "..#..", "..#..", "..#..", "..#..", "..#.."}},  // ┼
        {{4, 10}, {"..#..", "..#..", "..#..", "..#..", "###..", ".....", ".....", ".....", ".....", "....."}},  // ┘
    };
    for (const auto &[at, art] : expected) {
        const Art shown = p.art(at.first, at.second);
        std::string both;
        // Puts expected and shown side by side in the failure message.
        for (size_t i = 0; i < art.size(); ++i) both += art[i] + "   " + shown[i] + "\n";
        EXPECT_EQ(shown, art) << "row " << at.first << ", column " << at.second << " (expected, shown):\n" << both;
    }
    // One path for the one colour: the lines of a frame are few long rects.
    EXPECT_EQ(p.count("path"), 1);
    // Line runs merge across cells into long rectangles, so all four 23-by-5 frames together take
    // fewer than 80.
    EXPECT_LT(p.shapes.at(0).boxes.size(), 80u);
}

TEST(ScreenSvg, BlocksAndShades) {
    const std::vector<uint16_t> cells = {cell(0x1E, 0xDB), cell(0x1E, 0xDC), cell(0x1E, 0xDD), cell(0x1E, 0xDE),
                                         cell(0x1E, 0xDF), cell(0x1E, 0xB0), cell(0x1E, 0xB1), cell(0x1E, 0xB2)};
    const Picture p = picture(cells, 1, 8);
    const std::string yellow = pc_colours[14];
    // fx and fy are fractions of the cell, so 0.3 and 0.7 sample on either side of its middle.
    auto at = [&](int c, double fx, double fy) { return p.shape_at(c * W + fx * W, fy * H); };
    EXPECT_EQ(at(0, 0.1, 0.1), yellow);
    EXPECT_EQ(at(0, 0.9, 0.9), yellow);
    EXPECT_EQ(at(1, 0.5, 0.3), "");  // ▄
    EXPECT_EQ(at(1, 0.5, 0.7), yellow);
    EXPECT_EQ(at(2, 0.3, 0.5), yellow);  // ▌
    EXPECT_EQ(at(2, 0.7, 0.5), "");
    EXPECT_EQ(at(3, 0.3, 0.5), "");  // ▐
    EXPECT_EQ(at(3, 0.7, 0.5), yellow);
    EXPECT_EQ(at(4, 0.5, 0.3), yellow);  // ▀
    EXPECT_EQ(at(4, 0.5, 0.7), "");
    // Shades: the colour over the whole cell at a quarter, half, three quarters.
    std::map<std::string, int> shade_cell;
    // The shades are the only shapes with a fill-opacity. Each must be a single rectangle exactly
    // one cell in size, and its opacity is mapped to the column it covers.
    for (const auto &shape : p.shapes)
        if (!shape.opacity.empty()) {
            ASSERT_EQ(shape.boxes.size(), 1u);
            shade_cell[shape.opacity] = static_cast<int>(shape.boxes[0].x0) / W;
            EXPECT_EQ(shape.boxes[0].x1 - shape.boxes[0].x0, W);
            EXPECT_EQ(shape.boxes[0].y1 - shape.boxes[0].y0, H);
        }
    EXPECT_EQ(shade_cell, (std::map<std::string, int>{{"0.25", 5}, {"0.5", 6}, {"0.75", 7}}));
    for (int c = 0; c < 8; ++c) EXPECT_EQ(p.text(0, c), "");
}

TEST(ScreenSvg, TheCursorAsItsShapeSays) {
    struct Case {
        const char *what;
        int start, end;
        SvgCursor::Shape shape;
    };
    // svg_cursor takes the row, the column, and the cursor's start and end scan lines. The cases
    // cover underline and block in colour and monochrome, and start values that hide the cursor.
    for (const Case &k : {Case{"underline", 6, 7, SvgCursor::Shape::Underline},
                          Case{"monochrome underline", 11, 12, SvgCursor::Shape::Underline},
                          Case{"block", 1, 7, SvgCursor::Shape::Block},
                          Case{"monochrome block", 1, 12, SvgCursor::Shape::Block},
                          Case{"hidden", 0x30, 0, SvgCursor::Shape::Hidden},
                          Case{"hidden on Hercules", 0x3F, 0, SvgCursor::Shape::Hidden},
                          Case{"hidden by bit 5", 0x26, 7, SvgCursor::Shape::Hidden},
                          Case{"hidden by bit 4, as the terminal takes it", 0x16, 7, SvgCursor::Shape::Hidden}})
        EXPECT_EQ(svg_cursor(1, 2, k.start, k.end).shape, k.shape) << k.what;

    // "ab" yellow on blue in the middle of a black screen.
    std::vector<uint16_t> cells(3 * 4, cell(0x07, ' '));
    cells[5] = cell(0x1E, 'a');
    cells[6] = cell(0x1E, 'b');
    // An underline at row 1, column 2, over the yellow-on-blue 'b'.
    const Picture underline = picture(cells, 3, 4, svg_cursor(1, 2, 6, 7));
    const Element *cursor = underline.cursor();
    ASSERT_NE(cursor, nullptr) << underline.svg;
    EXPECT_EQ(cursor->attrs.at("fill"), pc_colours[14]) << "the cell's foreground";
    EXPECT_EQ(std::stoi(cursor->attrs.at("x")), 2 * W);
    EXPECT_EQ(std::stoi(cursor->attrs.at("width")), W);
    const int top = std::stoi(cursor->attrs.at("y")), height = std::stoi(cursor->attrs.at("height"));
    EXPECT_EQ(top + height, 2 * H) << "at the bottom of row 1";
    EXPECT_GE(height, 2);
    EXPECT_LE(height, H / 4);
    EXPECT_EQ(underline.bg(1, 2), pc_colours[1]);
    EXPECT_EQ(underline.colour(1, 2), pc_colours[14]);

    // A block shows the cell inverted, its neighbour as it is.
    const Picture block = picture(cells, 3, 4, svg_cursor(1, 2, 1, 7));
    EXPECT_EQ(block.cursor(), nullptr);
    // Inverted: the cursor cell's background takes the yellow ink and its text the blue, while 'a'
    // beside it keeps its colours.
    EXPECT_EQ(block.bg(1, 2), pc_colours[14]);
    EXPECT_EQ(block.text(1, 2), "b");
    EXPECT_EQ(block.colour(1, 2), pc_colours[1]);
    EXPECT_EQ(block.bg(1, 1), pc_colours[1]);
    EXPECT_EQ(block.colour(1, 1), pc_colours[14]);

    // A hidden shape, and positions just past the last row or the last column, draw no cursor and
    // leave the SVG byte for byte as without one.
    for (const SvgCursor &none : {svg_cursor(1, 2, 0x30, 0), svg_cursor(3, 0, 6, 7), svg_cursor(0, 4, 1, 7)}) {
        const Picture p = picture(cells, 3, 4, none);
        EXPECT_EQ(p.cursor(), nullptr) << "row " << none.row << ", column " << none.col;
        EXPECT_EQ(p.svg, picture(cells, 3, 4).svg);
    }
}

TEST(ScreenSvg, TheHeadlessPcDrawsItsScreenAndCursor) {
    // A headless PC of 4 rows and 10 columns; pc().svg() renders its own screen and cursor.
    textwin::headless::Session s(4, 10);
    scr_video_init();
    scr_put_string(1, 3, 0x4E, "Hey");
    scr_set_cursor(1, 4);
    scr_cursor_normal();
    const Picture shown(s.pc().svg());
    EXPECT_EQ(shown.rows, 4);
    EXPECT_EQ(shown.cols, 10);
    EXPECT_EQ(shown.text(1, 4), "e");
    EXPECT_EQ(shown.colour(1, 4), pc_colours[14]);
    EXPECT_EQ(shown.bg(1, 4), pc_colours[4]);
    // After scr_cursor_normal a cursor element exists at the cursor's column 4; after
    // scr_cursor_hide there is none.
    ASSERT_NE(shown.cursor(), nullptr);
    EXPECT_EQ(std::stoi(shown.cursor()->attrs.at("x")), 4 * W);
    scr_cursor_hide();
    EXPECT_EQ(Picture(s.pc().svg()).cursor(), nullptr);
    EXPECT_EQ(s.pc().svg(), s.pc().svg()) << "the same screen gives the same bytes";
}
