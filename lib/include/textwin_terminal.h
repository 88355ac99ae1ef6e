/* The terminal backend: shows the library's screen in the terminal on
 * standard input and output. Usable from C and C++.
 *
 *     if (textwin_start_terminal("myprog") != TEXTWIN_OK) {
 *         fprintf(stderr, "%s\n", textwin_status_text());
 *         return 1;
 *     }
 *
 * Call it once, before any other library routine. It checks the terminal
 * and reads its size and colours but changes nothing yet: the terminal is
 * taken over (raw mode, the alternate screen) when the program first shows
 * its screen or waits for a key, and given back on every way out (see
 * textwin_program.h). SIGINT, SIGTERM, SIGHUP and SIGQUIT give the terminal
 * back and end the program with exit code 1; SIGTSTP gives it back until the
 * program is continued. A crash, or another signal that ends a process by
 * default and that the program left at its default when it called this
 * (SIGUSR1, SIGALRM, SIGXCPU ...), gives the terminal back before the
 * process dies of it. Messages that name the program use `program_name`
 * (copied). */
#ifndef TEXTWIN_TERMINAL_H
#define TEXTWIN_TERMINAL_H

#include "textwin_program.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Returns TEXTWIN_OK, TEXTWIN_NOT_A_TERMINAL (standard input or output is
 * not a terminal), TEXTWIN_TOO_SMALL (smaller than 80 x 25) or
 * TEXTWIN_ALREADY_STARTED; on failure textwin_status_text() gives the line
 * to show the user, and nothing was changed. */
int textwin_start_terminal(const char *program_name);

#ifdef __cplusplus
}
#endif

#endif
