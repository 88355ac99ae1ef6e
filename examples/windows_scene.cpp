/*
 * Fills the screen with five overlapping windows; every win_open makes the new window active, so
 * the writes after it go into that window. The output window is opened third, so on a fresh
 * library it has handle 3. Its ten interior rows receive fourteen lines of output, so the first
 * lines scroll away.
 */
#include "windows_scene.h"

#include "textwin.h"

void windows_scene() {
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_puts_centred(0, 0x1F, "textwin example: windows, output and lines");

    win_open(2, 46, 6, 77, BOX_BLOCK, 0x0C, 0x4F);
    win_puts_centred(1, 0x4E, "half blocks as the border");

    win_open(3, 4, 14, 40, BOX_DOUBLE, 0x1E, 0x1F);
    win_shadow(0x07);
    win_title("[ Output ]", TITLE_CENTRE, 0x1E);
    win_printf("Plain text, \x1b" "A\x4E" "highlighted\x1b" "A\x1F" " and back.\n");
    win_printf("Tabs:\tone\ttwo\n");
    for (int i = 1; i <= 12; ++i) win_printf("Line %d scrolls the window up.\n", i);

    win_open(8, 30, 20, 70, BOX_SINGLE, 0x70, 0x70);
    win_shadow(0x07);
    win_title("[ Joined lines ]", TITLE_LEFT, 0x70);
    line_horizontal(5, 0, 39, BOX_SINGLE, 0x70);
    line_vertical(0, 19, 11, BOX_SINGLE, 0x70);
    win_text_at(2, 2, 0x70, "The lines join the");
    win_text_at(3, 2, 0x70, "frame and cross.");
    win_text_border(" any key ", 1, 28, 0x70);

    win_open(16, 2, 22, 26, BOX_DOUBLE_SIDES, 0x3F, 0x3E);
    win_shadow(0x08);
    win_title("[ Styles ]", TITLE_RIGHT, 0x3F);
    win_puts(" double sides,\n single top and bottom");
}
