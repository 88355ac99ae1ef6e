/* Every public header a C program includes compiles as C11 (-pedantic-errors,
 * prototypes only), and the routines are called as a C program calls them:
 * the records through their typedef names, routines as function pointers,
 * the enumerations' constants as ints. */
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"
#include "textwin_headless_c.h"
#include "textwin_keys.h"
#include "textwin_pc.h"
#include "textwin_program.h"
#include "textwin_terminal.h"

#include <stdio.h>

/* Declaring the function with (void) first gives its definition a prior prototype, which a
   prototypes-only C11 build requires. */
int textwin_c_headers_compile(void);

/* Each callback has the signature the library takes: on_enter serves hotkeys, menu items and field
   routines, and validate serves field_define. */
static void on_enter(void) {}
static int validate(char *text) { return text_is_blank(text); }

int textwin_c_headers_compile(void) {
    static char buffer[7];
    Window *window;
    SavedRegion *region;
    MenuItem *item;
    Form *form;
    int row, col;
    if (textwin_start_terminal("c") != TEXTWIN_OK) {
        fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    textwin_output_line("a line");
    if (textwin_suspend() != TEXTWIN_OK || textwin_resume() != TEXTWIN_OK) return KEY_ESC;
    textwin_clear_console();
    scr_video_init();
    if (video.adapter == ADAPTER_VGA) win_open(0, 0, 24, 79, BOX_DOUBLE, 0x1F, 0x1F);
    window = win_active;
    win_title("title", TITLE_CENTRE, window->border_attr);
    win_printf("%d %s", TAB_WIDTH, "text");
    region = scr_save_region(1, 1, 2, 2);
    /* The region's cells are written through the pointer that scr_region_cells returns. 0x0720 is
       attribute 0x07 with a space. */
    if (region) scr_region_cells(region)[0] = 0x0720;
    scr_restore_region(region);
    hotkey_set(KEY_ALT_X, on_enter, 0);
    menu_begin(1, 1, 5, 20, BOX_SINGLE, 0x1F, 0x1F, NULL);
    menu_item(0, 0, "Item", 'I', 1, ITEM_RETURN, on_enter, KEY_ALT_X, 0);
    menu_end(1, MENU_VERTICAL | MENU_REMEMBER, 18, 0, 0x1F, 0x1E, 0x18, 0x70);
    item = menu_find_item(1);
    if (menu_run() == MENU_DONE || item == NULL) return ERR_NO_MENU;
    form_begin(0x70, 0x4F);
    field_define(1, 1, buffer, "######", '9', KEEP_TEXT, validate, 0);
    field_set_routines(on_enter, NULL);
    form = window->form;
    /* Both the pointer to the form and form_read's result go through C's plain int and pointer
       comparisons. */
    if (form && form_read() == ERR_ESCAPE) field_check(form);
    win_where(&row, &col);
    lx_free(lx_alloc(16));
    if (last_error != ERR_OK) return last_error;
    if (textwin_headless_start(25, 80) == TEXTWIN_OK) textwin_headless_end();
    /* The exit code adds a scan code, the cursor position and a box-style entry, so each of them
       is used as an int in C. */
    textwin_exit(key_scan_code('a') + row + col + box_styles[0][0]);
}
