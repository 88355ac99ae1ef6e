/* The headless PC for tests written in C (and for C++ tests that prefer
 * plain calls): an in-memory screen of rows x cols cells, a script of keys
 * and idle passes the library reads while it waits, a program's main
 * routine run to its end, then the screen read back. Target
 * textwin::headless, pkg-config package textwin-headless. The C++ view
 * with the mouse, the clock, the printer and more is textwin_headless.h.
 *
 *     static int my_main(void) { ... textwin_exit(0); }
 *
 *     int exit_code;
 *     textwin_headless_start(25, 80);
 *     textwin_headless_type("Ann");
 *     textwin_headless_key(KEY_ENTER);
 *     if (textwin_headless_run(my_main, &exit_code) != TEXTWIN_OK)
 *         fprintf(stderr, "%s", textwin_headless_screen());
 *     ... textwin_headless_row(3), textwin_headless_attr(3, 10) ...
 *     textwin_headless_end();
 *
 * Order of calls: start, then queue the script and run (as often as
 * wanted), read the screen at any time, end. One session at a time, as the
 * library has one screen; library routines may also be called directly
 * between start and end.
 *
 * The script is consumed in order, one entry each time the library waits
 * for input; type-ahead is not modelled (a key joins the keyboard when the
 * program waits). When the program waits and the script is used up, the
 * run stops at once with TEXTWIN_SCRIPT_ENDED: a test never hangs.
 *
 * textwin_exit() and that stop unwind the stack back to
 * textwin_headless_run() as a C++ exception, through the program's own
 * frames: C code run this way must be compiled with -fexceptions (the
 * textwin::headless target and the pkg-config file add it). */
#ifndef TEXTWIN_HEADLESS_C_H
#define TEXTWIN_HEADLESS_C_H

#include <stdint.h>

#include "textwin_program.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results beside those of textwin_program.h. */
enum {
    TEXTWIN_BAD_SIZE = 6,     /* rows or columns outside 1-255 */
    TEXTWIN_SCRIPT_ENDED = 7  /* the program waited for input the script has not got */
};

/* Installs a headless PC of `rows` x `cols` cells (25 x 80 is the PC's
 * screen) and puts the library in its initial state. Returns TEXTWIN_OK,
 * TEXTWIN_BAD_SIZE, or TEXTWIN_ALREADY_STARTED when a session or the
 * terminal backend is in use. */
int textwin_headless_start(int rows, int cols);

/* Ends the session: every window, menu, form and key is freed and the
 * library is put back in its initial state. Does nothing without one. */
void textwin_headless_end(void);

/* Script entries, appended in order (ignored without a session). */
void textwin_headless_key(uint16_t code);      /* one key code, see textwin_keys.h */
void textwin_headless_type(const char *text);  /* each byte as a key with its US scan code */
void textwin_headless_tick(int count);         /* `count` waits that see no input */

/* Runs `main_routine` as the program's main. Returns TEXTWIN_OK with its
 * exit code in *exit_code (the code given to textwin_exit(), or the value
 * it returned), TEXTWIN_SCRIPT_ENDED when it waited for input after the
 * last script entry (the screen is left as it was then), or
 * TEXTWIN_NOT_STARTED without a session. `exit_code` may be NULL. */
int textwin_headless_run(int (*main_routine)(void), int *exit_code);

/* The screen. Rows and columns count from 0. */

/* Row `row` as UTF-8 text (code page 437 glyphs as Unicode), every column,
 * trailing blanks kept; "" outside the screen. The string stays valid
 * until the next call of this routine or the end of the session. */
const char *textwin_headless_row(int row);

/* The code page 437 character and the attribute (background colour in
 * the high nibble, foreground in the low) of a cell; -1 outside the
 * screen or without a session. */
int textwin_headless_char(int row, int col);
int textwin_headless_attr(int row, int col);

/* The whole screen for a failing test's message: every row's text, then
 * one letter per cell for its attribute, then the letters' legend. Valid
 * until the next call or the end of the session; "" without a session. */
const char *textwin_headless_screen(void);

/* Line `index` (from 0) the program wrote to standard output through
 * textwin_output_line(), without its newline; NULL past the last. Valid
 * until the session ends. */
const char *textwin_headless_output(int index);

#ifdef __cplusplus
}
#endif

#endif
