// LXREAD's main routine, main menu and status-line clock.
#include "reader.h"

#include "textwin.h"

#include <algorithm>
#include <cstring>

void reader_clock() {
    // The time is 7 or 8 characters; the eighth cell is blanked when the
    // shorter form follows the longer, so no stray character stays.
    char text[9] = "        ";
    const char *now = text_time(2);
    std::memcpy(text, now, std::min<size_t>(std::strlen(now), 8));
    scr_put_string(24, 1, 0x1B, text);
}

void reader_main_menu_open() {
    win_title("[ MAIN MENU ]", TITLE_CENTRE, 0x1E);
    scr_cursor_hide();
    reader_shadow();
}

void reader_main_menu() {
    // A main menu that cannot be built or shown for lack of memory is no
    // choice to leave: the program ends with the allocation error.
    reader_need(menu_begin(9, 26, 15, 52, BOX_DOUBLE, 0x19, 0x19, reader_main_menu_open));
    key_idle_routine = reader_clock;
    reader_need(menu_item(1, 0, "Documentation", 'D', 1, 0, reader_doc_menu, 0, 0));
    reader_need(menu_item(2, 0, "Registration", 'R', 1, 0, reader_order_form, 0, 0));
    reader_need(menu_item(3, 0, "Exit to DOS", 'E', 1, 0, reader_exit, 0, 0));
    menu_end(1, MENU_VERTICAL, 25, 6, 0x1B, 0x1A, 0x00, 0x74);
    if (menu_run() == -1) reader_need(-1);
}

void reader_main() {
    reader_quit_busy = 0;
    order = OrderData{};
    order_total_shown = 0;
    reader_startup();
    reader_draw_screen();
    reader_main_menu();
    reader_exit();
}
