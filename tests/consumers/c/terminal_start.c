/* The terminal backend links with what pkg-config names and reports,
 * without touching anything, that standard input is no terminal. */
#include "textwin_terminal.h"

#include <stdio.h>
#include <string.h>

int main(void) {
    const int result = textwin_start_terminal("consumer");
    printf("%s\n", textwin_status_text());
    return result == TEXTWIN_NOT_A_TERMINAL && strncmp(textwin_status_text(), "consumer", 8) == 0 ? 0 : 1;
}
