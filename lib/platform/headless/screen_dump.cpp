/*
 * Turns a cell grid into a labelled text dump and reads such a dump back, so tests can compare
 * screens as text and say where they differ. screen_dump writes the character rows, then the
 * attribute rows as symbols handed out in order of first appearance, then a legend.
 * parse_screen_dump checks that layout line by line and rebuilds a DumpedScreen.
 * screen_dump_differences parses both dumps and reports runs of neighbouring differing cells.
 * Writer and reader share the label and symbol helpers here, so both produce and accept the same
 * row format.
 */
#include "screen_dump.h"
#include "cp437.h"

#include <cstdio>
#include <map>

namespace textwin {

namespace {

// Indexed by a 4-bit colour: the foreground uses bits 0-3 and the background bits 4-6, since bit 7
// marks blinking.
const char *const colour_names[16] = {
    "black",    "blue",       "green",       "cyan",       "red",       "magenta",
    "brown",    "light grey", "dark grey",   "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",  "white",
};

// The symbol of the n-th distinct attribute: letters and digits first, then
// Latin letters beyond ASCII (a screen may show all 256 attributes).
std::string symbol(int n) {
    // Gives 62 single-byte symbols before the code-point sequence starts.
    static const char ascii[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int ascii_count = sizeof ascii - 1;
    if (n < ascii_count) return std::string(1, ascii[n]);
    // E.g. n = 62 gives U+00C0 and n = 63 gives U+00C1; each step past a skipped code point costs
    // one extra increment.
    char32_t cp = 0xC0;  // À
    for (int i = ascii_count; i < n; ++i) {
        ++cp;
        if (cp == 0xD7 || cp == 0xF7) ++cp;  // × and ÷ are no letters
    }
    std::string out;
    append_utf8(out, cp);
    return out;
}

int label_width(int rows) {
    int width = 1;
    // The width is the digit count of the largest label, rows - 1, but at least 2; e.g. 101 rows
    // gives 100, and the loop runs for 100 and 10, giving 3.
    for (int n = rows - 1; n >= 10; n /= 10) ++width;
    return width < 2 ? 2 : width;
}

std::string row_label(int row, int width) {
    const std::string number = std::to_string(row);
    // Right-aligns the number; e.g. row 5 at width 2 gives " 5 |".
    return std::string(number.size() < static_cast<size_t>(width) ? width - number.size() : 0, ' ') + number + " |";
}

std::string hex(uint8_t value) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", value);
    return digits;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // A trailing newline adds no empty last line, but blank lines in the middle stay as empty
    // strings.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// One string per code point; false on a broken UTF-8 sequence.
bool split_utf8(const std::string &text, std::vector<std::string> *out) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Takes the length from the lead byte; a stray continuation byte or an invalid lead byte
        // gives 0 and fails.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        out->push_back(text.substr(i, length));
        i += length;
    }
    return true;
}

// The cells of a labelled row "NN |...|"; false when the line is not one.
bool parse_row(const std::string &line, int row, std::vector<std::string> *cells) {
    const size_t bar = line.find('|');
    // The first bar ends the label and the line must end in a bar, so " 0 ||" is a valid row with
    // no cells.
    if (bar == std::string::npos || line.size() < bar + 2 || line.back() != '|') return false;
    const std::string label = line.substr(0, bar);
    if (label.size() < 2 || label.back() != ' ') return false;
    int number = 0;
    bool digits = false;
    // Spaces may only come before the digits, and the label must end in the single space before
    // the bar.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] == ' ' && !digits) continue;
        if (label[i] < '0' || label[i] > '9') return false;
        number = number * 10 + (label[i] - '0');
        digits = true;
    }
    // The number must equal the expected row, so rows must appear in order from 0.
    if (!digits || number != row) return false;
    return split_utf8(line.substr(bar + 1, line.size() - bar - 2), cells);
}

std::string quoted_text(const DumpedScreen &s, int row, int first, int last) {
    std::string out = "|";
    for (int c = first; c <= last; ++c) out += s.glyphs[row * s.cols + c];
    return out + "|";
}

// "39 cyan on blue" when the run has one attribute, else "39 39 1F ...".
std::string run_attributes(const DumpedScreen &s, int row, int first, int last) {
    bool uniform = true;
    // The run is uniform only when every cell shares the first cell's attribute.
    for (int c = first; c <= last; ++c) uniform = uniform && s.attrs[row * s.cols + c] == s.attrs[row * s.cols + first];
    if (uniform) return attribute_name(s.attrs[row * s.cols + first]);
    std::string out;
    for (int c = first; c <= last; ++c) out += (c > first ? " " : "") + hex(s.attrs[row * s.cols + c]);
    return out;
}

}  // namespace

std::string attribute_name(uint8_t attr) {
    // E.g. 0x8E gives "8E blinking yellow on black".
    std::string name = hex(attr) + " ";
    if (attr & 0x80) name += "blinking ";
    return name + colour_names[attr & 0x0F] + " on " + colour_names[(attr >> 4) & 0x07];
}

std::string screen_dump(const uint16_t *cells, int rows, int cols) {
    const int width = label_width(rows);
    // symbols maps each attribute to its symbol, and order remembers first appearance so the
    // legend lists symbols in a, b, c order.
    std::map<uint8_t, std::string> symbols;
    std::vector<uint8_t> order;
    std::string text, attributes;
    for (int r = 0; r < rows; ++r) {
        text += row_label(r, width);
        attributes += row_label(r, width);
        for (int c = 0; c < cols; ++c) {
            const uint16_t cell = cells[r * cols + c];
            const auto attr = static_cast<uint8_t>(cell >> 8);
            append_utf8(text, cp437_to_unicode(static_cast<uint8_t>(cell)));
            auto found = symbols.find(attr);
            if (found == symbols.end()) {
                // The symbol index is the count of attributes seen so far, so the first attribute
                // met, at the top left, gets 'a'.
                found = symbols.emplace(attr, symbol(static_cast<int>(order.size()))).first;
                order.push_back(attr);
            }
            attributes += found->second;
        }
        text += "|\n";
        attributes += "|\n";
    }
    std::string legend;
    for (uint8_t attr : order) legend += symbols[attr] + " = " + attribute_name(attr) + "\n";
    return text + "attributes:\n" + attributes + "legend:\n" + legend;
}

bool parse_screen_dump(const std::string &dump, DumpedScreen *screen, std::string *error) {
    const std::vector<std::string> lines = lines_of(dump);
    DumpedScreen s;
    size_t at = 0;
    std::vector<std::string> row;
    // Text rows are read up to the "attributes:" line; their count sets the row count.
    for (; at < lines.size() && lines[at] != "attributes:"; ++at) {
        row.clear();
        if (!parse_row(lines[at], s.rows, &row)) {
            *error = "line " + std::to_string(at + 1) + " is not text row " + std::to_string(s.rows);
            return false;
        }
        // Row 0 fixes the width, and every later row must match it.
        if (s.rows == 0) s.cols = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != s.cols) {
            *error = "text row " + std::to_string(s.rows) + " has " + std::to_string(row.size()) +
                     " cells, row 0 has " + std::to_string(s.cols);
            return false;
        }
        s.glyphs.insert(s.glyphs.end(), row.begin(), row.end());
        ++s.rows;
    }
    // E.g. an empty dump, or one without the marker line, ends here.
    if (at == lines.size()) {
        *error = "no \"attributes:\" line";
        return false;
    }
    ++at;
    std::vector<std::string> symbols;
    // Exactly as many attribute rows must follow as there were text rows, each numbered from 0 and
    // just as wide.
    for (int r = 0; r < s.rows; ++r, ++at) {
        row.clear();
        if (at == lines.size() || !parse_row(lines[at], r, &row) || static_cast<int>(row.size()) != s.cols) {
            *error = "line " + std::to_string(at + 1) + " is not attribute row " + std::to_string(r) + " of " +
                     std::to_string(s.cols) + " symbols";
            return false;
        }
        symbols.insert(symbols.end(), row.begin(), row.end());
    }
    if (at == lines.size() || lines[at] != "legend:") {
        *error = "no \"legend:\" line after the attribute rows";
        return false;
    }
    std::map<std::string, uint8_t> legend;
    for (++at; at < lines.size(); ++at) {
        std::vector<std::string> chars;
        const std::string &line = lines[at];
        const size_t equals = line.find(" = ");
        unsigned value = 0;
        // Every remaining line must be an entry; only the two hex digits after " = " are read, and
        // the colour words are ignored.
        if (equals == std::string::npos || !split_utf8(line.substr(0, equals), &chars) || chars.size() != 1 ||
            std::sscanf(line.c_str() + equals + 3, "%2x", &value) != 1) {
            *error = "line " + std::to_string(at + 1) + " is no legend entry \"x = HH ...\"";
            return false;
        }
        // A repeated symbol keeps its last value.
        legend[chars[0]] = static_cast<uint8_t>(value);
    }
    // Every symbol used must appear in the legend; unused legend entries are accepted.
    for (const std::string &sym : symbols) {
        const auto found = legend.find(sym);
        if (found == legend.end()) {
            *error = "the symbol " + sym + " is not in the legend";
            return false;
        }
        s.attrs.push_back(found->second);
    }
    *screen = std::move(s);
    return true;
}

std::string screen_dump_differences(const std::string &expected, const std::string &actual, int max_runs) {
    // Identical texts return empty at once, without being parsed.
    if (expected == actual) return "";
    DumpedScreen want, got;
    std::string error;
    if (!parse_screen_dump(expected, &want, &error)) return "the expected screen cannot be read: " + error + "\n";
    if (!parse_screen_dump(actual, &got, &error)) return "the screen's dump cannot be read: " + error + "\n";
    if (want.rows != got.rows || want.cols != got.cols)
        return "the expected screen is " + std::to_string(want.cols) + " x " + std::to_string(want.rows) +
               ", the screen " + std::to_string(got.cols) + " x " + std::to_string(got.rows) + "\n";
    std::string out;
    int runs = 0;
    for (int r = 0; r < want.rows; ++r) {
        // The inner loop advances c itself, skipping matching cells one at a time and each
        // differing run as a whole.
        for (int c = 0; c < want.cols;) {
            auto differs = [&](int col) {
                const int i = r * want.cols + col;
                return want.glyphs[i] != got.glyphs[i] || want.attrs[i] != got.attrs[i];
            };
            if (!differs(c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < want.cols && differs(c)) ++c;
            const int last = c - 1;
            // Runs beyond max_runs are still counted but not printed.
            if (++runs > max_runs) continue;
            out += "row " + std::to_string(r) + ", column" +
                   (first == last ? " " + std::to_string(first) : "s " + std::to_string(first) + "-" + std::to_string(last)) +
                   ":\n";
            out += "  expected " + quoted_text(want, r, first, last) + " " + run_attributes(want, r, first, last) + "\n";
            out += "  shown    " + quoted_text(got, r, first, last) + " " + run_attributes(got, r, first, last) + "\n";
        }
    }
    if (runs > max_runs) out += "... and " + std::to_string(runs - max_runs) + " more runs of differing cells\n";
    // E.g. the same cells with a different symbol assignment or padded labels end up here.
    if (runs == 0) out = "every cell agrees, but the dumps differ in their layout (legend or labels)\n";
    return out;
}

}  // namespace textwin
