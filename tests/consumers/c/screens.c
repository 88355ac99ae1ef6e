/* The scene run on the headless PC through the C routines, built with
 *     cc screens.c scene.c $(pkg-config --cflags --libs textwin-headless)
 * or as a CMake project in C alone (cmake_package_c). */
#include "scene.h"
#include "textwin_headless_c.h"
#include "textwin_keys.h"

#include <stdio.h>
#include <string.h>

static int failures;

/* Whether the cells from (row, col) on hold `text` (ASCII). */
static int shows_at(int row, int col, const char *text) {
    for (; *text; ++text, ++col)
        if (textwin_headless_char(row, col) != (unsigned char)*text) return 0;
    return 1;
}

static void expect(int ok, const char *what) {
    if (ok) return;
    ++failures;
    fprintf(stderr, "failed: %s\n%s\n", what, textwin_headless_screen());
}

int main(void) {
    int code = -1;
    if (textwin_headless_start(25, 80) != TEXTWIN_OK) return 2;
    textwin_headless_key(KEY_DOWN);
    textwin_headless_key(KEY_ENTER);
    textwin_headless_type("ann");
    textwin_headless_key(KEY_ENTER);
    expect(textwin_headless_run(scene_main, &code) == TEXTWIN_OK && code == 2, "the menu's Save (tag 2) is returned");
    expect(textwin_headless_char(2, 5) == 0xC9 && strstr(textwin_headless_row(2), " Consumer ") != NULL,
           "the double frame with its title");
    expect(shows_at(14, 8, "Chosen: Save"), "row 14 names the item chosen");
    expect(shows_at(15, 8, "Name: Ann       "), "row 15 holds the name in mixed case");
    expect(textwin_headless_attr(14, 8) == 0x1F && textwin_headless_attr(2, 5) == 0x1E, "the window's colours");
    textwin_headless_end();
    return failures != 0;
}
