/* A program's life on the screen: ending it, lines for standard output,
 * clearing the console, and stepping aside for another program. Usable from
 * C and C++.
 *
 * Order of calls: start a backend first (textwin_start_terminal() from
 * textwin_terminal.h, or a headless session in tests); then use the library.
 * The terminal is taken over when the program first shows its screen or
 * waits for a key, and given back on every way out: textwin_exit(), a
 * return from main (or exit()), the signals that end a program, a crash.
 * While the screen is shown, whatever the program writes to standard
 * output (textwin_output_line(), printf, puts ...) is kept and appears, in
 * the order written, once the terminal is given back. */
#ifndef TEXTWIN_PROGRAM_H
#define TEXTWIN_PROGRAM_H

#if defined(__cplusplus)
#define TEXTWIN_NORETURN [[noreturn]]
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TEXTWIN_NORETURN _Noreturn
#else
#define TEXTWIN_NORETURN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the routines here and of textwin_start_terminal(). */
enum {
    TEXTWIN_OK = 0,
    TEXTWIN_NOT_STARTED = 1,     /* no backend has been started */
    TEXTWIN_NOT_A_TERMINAL = 2,  /* standard input or output is not a terminal */
    TEXTWIN_TOO_SMALL = 3,       /* the terminal is smaller than 80 x 25 */
    TEXTWIN_ALREADY_STARTED = 4, /* a backend is already in use */
    TEXTWIN_NOT_SUSPENDED = 5    /* textwin_resume() without textwin_suspend() */
};

/* One line describing the last failure of textwin_start_terminal(),
 * beginning with the program's name, without a newline; "" when there was
 * none. The string stays valid until the next start. */
const char *textwin_status_text(void);

/* Ends the program with exit code `code`: the current print job ends, the
 * screen is given back as it was found, the lines kept for standard output
 * and any message about the printer are shown, then the process exits.
 * Never returns. (On the headless backend the session's run() returns the
 * code instead.) Without a backend the process simply exits. */
TEXTWIN_NORETURN void textwin_exit(int code);

/* Writes `line` (code page 437 text, like everything the library shows)
 * and a newline to standard output, in the locale's character set on a
 * terminal; while the screen is shown the line is kept until the terminal
 * is given back. Without a backend it is written at once, as it is. The
 * text is copied; a null line is an empty one. */
void textwin_output_line(const char *line);

/* Clears the program's screen as it leaves it: every cell a white-on-black
 * blank, the cursor at the top left. On a terminal that screen is the
 * alternate one, left at the end: the terminal then shows what it showed
 * before the program started. Nothing happens without a backend. */
void textwin_clear_console(void);

/* Steps aside for another program: the print job ends and the terminal is
 * given back as it was found (the lines kept so far are shown). Returns
 * TEXTWIN_OK, or TEXTWIN_NOT_STARTED without a backend. Calling it while
 * already suspended does nothing and returns TEXTWIN_OK. */
int textwin_suspend(void);

/* Takes the terminal again after textwin_suspend() and shows the whole
 * screen anew. Returns TEXTWIN_OK, TEXTWIN_NOT_STARTED without a backend,
 * or TEXTWIN_NOT_SUSPENDED when the program was not suspended. */
int textwin_resume(void);

#ifdef __cplusplus
}
#endif

#endif
