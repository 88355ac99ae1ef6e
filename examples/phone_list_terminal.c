/* The phone list example on the terminal: start, report why not, run. What
 * the program writes to standard output appears once main returns and the
 * terminal is given back. */
#include "phone_list.h"
#include "textwin_terminal.h"

#include <stdio.h>

int main(void) {
    if (textwin_start_terminal("example_phone_list") != TEXTWIN_OK) {
        fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    return phone_list_main();
}
