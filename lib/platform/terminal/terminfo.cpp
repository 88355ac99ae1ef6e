#include "terminfo.h"

#include <curses.h>
#include <term.h>

namespace textwin::terminal {

namespace {
// The capability without its padding delays ("$<2>"): the strings are sent
// as they are, and no terminal of today needs the delay.
std::string string_cap(const char *name) {
    const char *value = tigetstr(const_cast<char *>(name));
    if (!value || value == reinterpret_cast<const char *>(-1)) return {};
    std::string text;
    for (const char *p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char *end = p + 2;
            while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/') ++end;
            if (*end == '>' && end > p + 2) {
                p = end;
                continue;
            }
        }
        text += *p;
    }
    return text;
}
}  // namespace

TermCaps read_terminfo(int fd) {
    TermCaps caps;
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) {
        caps.enter_screen = "\x1b[?1049h";
        caps.exit_screen = "\x1b[?1049l";
        return caps;
    }
    caps.enter_screen = string_cap("smcup");
    caps.exit_screen = string_cap("rmcup");
    const int colours = tigetnum(const_cast<char *>("colors"));
    caps.colours = colours > 0 ? colours : 0;
    caps.line_drawing.chars = string_cap("acsc");
    caps.line_drawing.enter = string_cap("smacs");
    caps.line_drawing.exit = string_cap("rmacs");
    caps.line_drawing.enable = string_cap("enacs");
    // Everything needed is copied out: curses' own copy of the entry goes.
    del_curterm(cur_term);
    return caps;
}

}  // namespace textwin::terminal
