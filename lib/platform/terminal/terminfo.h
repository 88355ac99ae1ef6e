// What terminfo says about the terminal (kept apart: curses' macros clash
// with the library's names).
#pragma once

#include <string>

namespace textwin::terminal {

struct TermCaps {
    std::string enter_screen;  // alternate screen
    std::string exit_screen;
    int colours = 8;
};

TermCaps read_terminfo(int fd);

}  // namespace textwin::terminal
