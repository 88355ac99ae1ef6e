/* A few checks for the tests written in C: each failure is reported with
 * its place and the screen, and counted; main returns the count. */
#ifndef TEXTWIN_TEST_CHECK_H
#define TEXTWIN_TEST_CHECK_H

#include "textwin_headless_c.h"

#include <stdio.h>
#include <string.h>

static int check_failures;

#define CHECK(condition, ...)                                                  \
    do {                                                                       \
        if (!(condition)) {                                                    \
            ++check_failures;                                                  \
            fprintf(stderr, "%s:%d: %s failed: ", __FILE__, __LINE__, #condition); \
            fprintf(stderr, __VA_ARGS__);                                      \
            fprintf(stderr, "\n%s\n", textwin_headless_screen());              \
        }                                                                      \
    } while (0)

/* Whether screen row `row` holds `text`. */
static inline int row_shows(int row, const char *text) { return strstr(textwin_headless_row(row), text) != NULL; }

#endif
