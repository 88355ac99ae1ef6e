// The terminal backend links with its dependencies and reports, without
// touching anything, that standard input is no terminal.
#include "textwin_terminal.h"

#include <cstdio>
#include <cstring>

int main() {
    const int result = textwin_start_terminal("consumer");
    std::printf("%s\n", textwin_status_text());
    return result == TEXTWIN_NOT_A_TERMINAL && std::strncmp(textwin_status_text(), "consumer", 8) == 0 ? 0 : 1;
}
