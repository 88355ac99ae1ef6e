/* The headless PC's plain calls from C: sizes and the order of calls, a
 * main routine's exit code whether it exits or returns, typed keys with
 * their scan codes, idle passes, a script that runs out, cells read back. */
#include "check.h"
#include "textwin.h"
#include "textwin_keys.h"

/* Filled by the routines below and checked in main after each run; reads_two_keys reuses slots 0
   and 1, and the idle run uses slot 2. */
static uint16_t keys_read[4];
static int idle_passes;

static int exits_with_3(void) {
    textwin_output_line("leaving");
    textwin_exit(3);
}
static int returns_5(void) { return 5; }
static int reads_two_keys(void) {
    keys_read[0] = key_read();
    keys_read[1] = key_read();
    return 0;
}
static void count_idle_pass(void) { ++idle_passes; }
/* The idle hook is set before reading, so the ticks queued ahead of the key are seen as idle
   passes; main clears it afterwards. */
static int reads_a_key_while_idle(void) {
    key_idle_routine = count_idle_pass;
    keys_read[2] = key_read();
    return 0;
}
/* Puts text at row 2 from column 3 and then waits for a key when none is queued, so the run stops
   with TEXTWIN_SCRIPT_ENDED and its screen can still be read. */
static int draws_then_waits(void) {
    scr_put_string(2, 3, 0x1F, "H\x82llo");  /* code page 437: e acute */
    key_read();
    return 0;
}

int main(void) {
    int code = -1;

    /* Nothing without a session. */
    CHECK(textwin_headless_start(0, 80) == TEXTWIN_BAD_SIZE, "no rows");
    CHECK(textwin_headless_start(25, 256) == TEXTWIN_BAD_SIZE, "too many columns");
    /* Before a start, a run is refused and the queries give their empty answers: an empty row, -1
       for a cell and NULL for output. */
    CHECK(textwin_headless_run(returns_5, &code) == TEXTWIN_NOT_STARTED, "run before start");
    CHECK(strcmp(textwin_headless_row(0), "") == 0, "a row before start");
    CHECK(textwin_headless_char(0, 0) == -1 && textwin_headless_attr(0, 0) == -1, "a cell before start");
    CHECK(textwin_headless_output(0) == NULL, "output before start");

    CHECK(textwin_headless_start(25, 80) == TEXTWIN_OK, "start");
    CHECK(textwin_headless_start(25, 80) == TEXTWIN_ALREADY_STARTED, "a second session");

    CHECK(textwin_headless_run(exits_with_3, &code) == TEXTWIN_OK && code == 3, "textwin_exit(3) gave %d", code);
    CHECK(textwin_headless_output(0) && strcmp(textwin_headless_output(0), "leaving") == 0, "the line written");
    CHECK(textwin_headless_run(returns_5, &code) == TEXTWIN_OK && code == 5, "return 5 gave %d", code);
    CHECK(textwin_headless_run(returns_5, NULL) == TEXTWIN_OK, "no place for the exit code");

    textwin_headless_type("a");
    textwin_headless_key(KEY_CTRL_ENTER);
    CHECK(textwin_headless_run(reads_two_keys, &code) == TEXTWIN_OK, "two keys read");
    /* A typed character comes back with its scan code in the high byte and the character in the
       low byte: 0x61 is ASCII 'a', while a named key comes back as its own code. */
    CHECK(keys_read[0] == 0x1E61 && keys_read[1] == KEY_CTRL_ENTER, "keys %04X %04X", keys_read[0], keys_read[1]);

    textwin_headless_tick(3);
    textwin_headless_key(KEY_ESC);
    CHECK(textwin_headless_run(reads_a_key_while_idle, &code) == TEXTWIN_OK, "a key after idle passes");
    CHECK(keys_read[2] == KEY_ESC && idle_passes >= 3, "key %04X after %d idle passes", keys_read[2], idle_passes);
    key_idle_routine = NULL;

    /* The script runs out: the run stops where the program waits, with its
     * screen; the session goes on. */
    CHECK(textwin_headless_run(draws_then_waits, &code) == TEXTWIN_SCRIPT_ENDED, "waits with no script left");
    /* The row text is converted for display, so the cell byte 0x82 at column 4 appears there as a
       multi-byte sequence, while textwin_headless_char below returns the raw byte. */
    CHECK(strncmp(textwin_headless_row(2), "   H\xC3\xA9llo ", 10) == 0, "row 2 is \"%s\"", textwin_headless_row(2));
    CHECK(textwin_headless_char(2, 4) == 0x82 && textwin_headless_attr(2, 4) == 0x1F, "cell %02X attr %02X",
          textwin_headless_char(2, 4), textwin_headless_attr(2, 4));
    /* Row 25 and column 80 are each one past the 25 by 80 screen, so both give -1. */
    CHECK(textwin_headless_char(25, 0) == -1 && textwin_headless_attr(0, 80) == -1, "cells outside");
    CHECK(strcmp(textwin_headless_row(-1), "") == 0, "a row outside");
    CHECK(strstr(textwin_headless_screen(), "   H\xC3\xA9llo") != NULL, "the screen dump");
    /* The session survives a script that ran out: these keys are queued afresh and read by the
       next run, with 0x78 and 0x79 as the low bytes. */
    textwin_headless_type("xy");
    CHECK(textwin_headless_run(reads_two_keys, &code) == TEXTWIN_OK, "a run after the script ran out");
    CHECK(keys_read[0] == 0x2D78 && keys_read[1] == 0x1579, "keys %04X %04X", keys_read[0], keys_read[1]);

    /* The end frees everything; a new session starts clean. */
    win_open(5, 5, 10, 30, BOX_SINGLE, 0x1F, 0x1F);
    textwin_headless_end();
    CHECK(win_count == 0 && textwin_headless_output(0) == NULL, "%d windows left", win_count);
    /* Ending with no session open is accepted, and the start after it still succeeds. */
    textwin_headless_end();
    CHECK(textwin_headless_start(4, 10) == TEXTWIN_OK, "a small screen");
    /* On a 4 by 10 screen, (3, 9) is the last cell and starts blank, while row 4 is outside. */
    CHECK(textwin_headless_char(3, 9) == ' ' && textwin_headless_char(4, 0) == -1, "its last cell");
    textwin_headless_end();

    if (check_failures) fprintf(stderr, "%d checks failed\n", check_failures);
    return check_failures != 0;
}
