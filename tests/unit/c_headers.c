/* The headers a C program uses to start, end and step aside compile as C11:
 * the key codes, the program's life and the terminal backend. */
#include "textwin_keys.h"
#include "textwin_program.h"
#include "textwin_terminal.h"

#include <stdio.h>

int textwin_c_headers_compile(void);

int textwin_c_headers_compile(void) {
    if (textwin_start_terminal("c") != TEXTWIN_OK) {
        fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    textwin_output_line("a line");
    if (textwin_suspend() != TEXTWIN_OK || textwin_resume() != TEXTWIN_OK) return KEY_ESC;
    textwin_clear_console();
    textwin_exit(key_scan_code('a'));
}
