// The documentation menu and its five two-screen pages.
#include "reader.h"

#include "textwin.h"

namespace {

// Each page uses one window for both of its screens, with the title drawn at the top right.
void show_page(const PageText &page) {
    reader_open_or_end(3, 2, 22, 76, BOX_SINGLE, 0x78, 0x78);
    reader_shadow();
    win_title(page.title, TITLE_RIGHT, 0x79);
    for (const char *const *line = page.first; *line; ++line) win_puts(*line);
    reader_page_wait(17);
    // The window is cleared with its own text attribute, so the second screen starts on the same
    // background as the first.
    win_clear(win_active->text_attr);
    for (const char *const *line = page.second; *line; ++line) win_puts(*line);
    reader_page_wait(17);
    win_close();
}

}  // namespace

void reader_page_wait(int row) {
    // The high nibble keeps the window's background and the low nibble sets foreground 9 for the
    // prompt.
    const int attr = (win_active->text_attr & 0xF0) | 0x09;
    win_puts_centred(row, attr, "Press a key");
    scr_cursor_hide();
    // Esc opens the quit question; if the user declines, the page simply continues.
    if (key_wait_char() == 0x1B) reader_quit_confirm();
    // Eleven blanks, the length of "Press a key", erase the prompt.
    win_puts_centred(row, attr, "           ");
}

void reader_page_introduction() { show_page(page_introduction); }
void reader_page_registering() { show_page(page_registering); }
void reader_page_selection() { show_page(page_selection); }
void reader_page_libraries() { show_page(page_libraries); }
void reader_page_notes() { show_page(page_notes); }

void reader_doc_menu_open() {
    win_title("[ Documentation Menu ]", TITLE_CENTRE, 0x5B);
    scr_cursor_hide();
    reader_shadow();
}

void reader_doc_menu() {
    // Unlike the main menu, these results are not passed to reader_need, so a failure here does
    // not end the program.
    menu_begin(11, 19, 19, 45, BOX_DOUBLE, 0x5B, 0x5B, reader_doc_menu_open);
    menu_item(1, 0, "Introduction", 'I', 1, 0, reader_page_introduction, 0, 0);
    menu_item(2, 0, "Registering", 'R', 1, 0, reader_page_registering, 0, 0);
    menu_item(3, 0, "Selection", 'S', 1, 0, reader_page_selection, 0, 0);
    menu_item(4, 0, "Libraries", 'L', 1, 0, reader_page_libraries, 0, 0);
    menu_item(5, 0, "Notes", 'N', 1, 0, reader_page_notes, 0, 0);
    menu_end(1, MENU_VERTICAL, 25, 6, 0x5B, 0x5A, 0x00, 0x79);
    menu_run();
}
