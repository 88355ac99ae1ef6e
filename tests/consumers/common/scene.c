/* The outside projects' program, in C against the installed headers. */
#include "scene.h"

#include "textwin.h"

#include <stddef.h>

int scene_main(void) {
    /* Indexed by the menu's tag: slot 0 is unused, and tags 1 to 3 name Open, Save and Quit. */
    static const char *const items[] = {"", "Open", "Save", "Quit"};
    /* Room for the ten places of the field's mask and one more byte. */
    char name[11];
    int tag;
    scr_video_init();
    win_open(2, 5, 20, 74, BOX_DOUBLE, 0x1E, 0x1F);
    win_title(" Consumer ", TITLE_CENTRE, 0x1E);
    menu_begin(4, 10, 8, 21, BOX_SINGLE, 0x70, 0x70, NULL);
    menu_item(0, 0, " Open", 'O', 1, 0, NULL, 0, 0);
    menu_item(1, 0, " Save", 'S', 2, 0, NULL, 0, 0);
    menu_item(2, 0, " Quit", 'Q', 3, 0, NULL, 0, 0);
    menu_end(1, MENU_VERTICAL, 10, 0, 0x70, 0x74, 0x78, 0x1F);
    tag = menu_run();
    /* Any tag outside 1 to 3 ends with -1 before items is indexed. */
    if (tag < 1 || tag > 3) return -1;
    form_begin(0x70, 0x4F);
    win_text_at(8, 2, 0x1F, "Name:");
    field_define(8, 9, name, "MMMMMMMMMM", 0, KEEP_CLEAR, NULL, 0);
    if (form_read() != ERR_OK) return -1;
    win_goto(11, 2);
    win_printf("Chosen: %s", items[tag]);
    win_goto(12, 2);
    win_printf("Name: %s", name);
    return tag;
}
