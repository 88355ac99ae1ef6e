// A screen as text that a person can read and a diff can show: every row of
// characters, then every row of attributes as one symbol per distinct
// attribute, then the legend of the symbols. For example (80 x 25):
//
//    0 |                    ┌───────────┐                        ...|
//    ...
//   24 | F1=Help                                                 ...|
//   attributes:
//    0 |aaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbaaaaaaaaaaaaaaaaaaaaaaaa...|
//    ...
//   legend:
//   a = 1F white on blue
//   b = 70 black on light grey
//
// Symbols are given in reading order of the attributes' first cells, so the
// background usually reads 'a' and a colour that changes value keeps its
// symbol (only its legend line changes). Any screen size works.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textwin {

// cells: rows x cols, row by row; low byte the character (code page 437),
// high byte the attribute.
std::string screen_dump(const uint16_t *cells, int rows, int cols);

// "1F white on blue", "8E blinking yellow on black".
std::string attribute_name(uint8_t attr);

// A dump read back: each cell's character as UTF-8 and its attribute.
struct DumpedScreen {
    int rows = 0, cols = 0;
    std::vector<std::string> glyphs;
    std::vector<uint8_t> attrs;
};

// False, with the reason in *error, when the text is not a dump.
bool parse_screen_dump(const std::string &dump, DumpedScreen *screen, std::string *error);

// The cells where two dumps differ, a run of neighbouring cells per line
// with the text and attributes expected and shown; empty when they agree.
// At most max_runs runs are listed, then a count of the rest.
std::string screen_dump_differences(const std::string &expected, const std::string &actual,
                                    int max_runs = 25);

}  // namespace textwin
