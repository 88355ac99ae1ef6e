// What terminfo says about the terminal (kept apart: curses' macros clash
// with the library's names).
#pragma once

#include <string>

namespace textwin::terminal {

// The terminal's line-drawing set: pairs of a VT100 graphic character and
// what this terminal wants sent for it, and the sequences that switch to the
// set, back, and make it available at all. Empty where terminfo has none.
struct LineDrawingCaps {
    std::string chars;
    std::string enter;
    std::string exit;
    std::string enable;
};

struct TermCaps {
    std::string enter_screen;  // alternate screen
    std::string exit_screen;
    int colours = 8;
    LineDrawingCaps line_drawing;
};

TermCaps read_terminfo(int fd);

}  // namespace textwin::terminal
