#include "terminfo.h"

#include <curses.h>
#include <term.h>

namespace textwin::terminal {

namespace {
std::string string_cap(const char *name) {
    const char *value = tigetstr(const_cast<char *>(name));
    if (!value || value == reinterpret_cast<const char *>(-1)) return {};
    return value;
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
    return caps;
}

}  // namespace textwin::terminal
