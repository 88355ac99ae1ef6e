/* A phone list written in C against the public routines only: a vertical
 * main menu, a form in a framed window to add an entry (a required name, a
 * telephone number of ten digits), a window that lists the entries, a
 * status line and a line for standard output at the end. */
#include "phone_list.h"

#include "textwin.h"

#include <stdio.h>
#include <string.h>

enum { MAX_ENTRIES = 8, NAME_LENGTH = 20, PHONE_DIGITS = 10 };

/* The field buffers hold the input positions and a NUL. */
static char names[MAX_ENTRIES][NAME_LENGTH + 1];
static char phones[MAX_ENTRIES][PHONE_DIGITS + 1];
static int entry_count;

static void status(const char *text) {
    scr_fill(24, 0, 24, 79, ' ', 0x70);
    scr_put_string(24, 1, 0x70, text);
}

static int check_name(char *text) {
    if (!text_is_blank(text)) return 0;
    error_box("Every entry needs a name");
    return 1;
}

static int check_phone(char *text) {
    if (strspn(text, "0123456789") == PHONE_DIGITS) return 0;
    error_box("A telephone number has ten digits");
    return 1;
}

static void add_entry(void) {
    char name[NAME_LENGTH + 1];
    char phone[PHONE_DIGITS + 1];
    int result;
    if (entry_count == MAX_ENTRIES) {
        error_box("The list is full");
        return;
    }
    win_open(8, 14, 14, 65, BOX_DOUBLE, 0x1E, 0x1F);
    win_shadow(0x07);
    win_title(" New entry ", TITLE_CENTRE, 0x1E);
    status("Enter on the last field keeps the entry, Esc drops it");
    form_begin(0x70, 0x4F);
    win_text_at(1, 2, 0x1F, "Name");
    field_define(1, 14, name, "MMMMMMMMMMMMMMMMMMMM", 0, KEEP_CLEAR, check_name, 0);
    win_text_at(3, 2, 0x1F, "Telephone");
    field_define(3, 14, phone, "'('###') '###'-'####", 0, KEEP_CLEAR, check_phone, 0);
    scr_cursor_show();
    result = form_read();
    scr_cursor_hide();
    win_close();
    if (result != ERR_OK) {
        status("Nothing added");
        return;
    }
    strcpy(names[entry_count], name);
    strcpy(phones[entry_count], phone);
    ++entry_count;
    status("Entry added");
}

static void list_entries(void) {
    int i;
    win_open(4, 18, 7 + MAX_ENTRIES, 61, BOX_SINGLE, 0x3F, 0x30);
    win_shadow(0x07);
    win_title(" Phone list ", TITLE_CENTRE, 0x3F);
    if (entry_count == 0) win_puts_centred(1, 0x30, "No entries yet");
    for (i = 0; i < entry_count; ++i) {
        const char *p = phones[i];
        win_goto(i + 1, 1);
        win_printf("%s  (%.3s) %.3s-%.4s", names[i], p, p + 3, p + 6);
    }
    win_text_border(" a key closes the list ", 1, 2, 0x3F);
    key_wait_char();
    win_close();
    status("Arrows and Enter or a hot letter; Esc quits");
}

static void menu_shadow(void) { win_shadow(0x07); }

int phone_list_main(void) {
    char line[32];
    entry_count = 0;
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_puts_centred(1, 0x1E, "Phone list, a textwin example in C");
    status("Arrows and Enter or a hot letter; Esc quits");
    scr_cursor_hide();
    menu_begin(6, 30, 10, 49, BOX_SINGLE, 0x1F, 0x1F, menu_shadow);
    menu_item(0, 0, " Add an entry", 'A', 1, 0, add_entry, 0, 0);
    menu_item(1, 0, " List entries", 'L', 2, 0, list_entries, 0, 0);
    menu_item(2, 0, " Quit", 'Q', 3, 0, NULL, 0, 0);
    menu_end(1, MENU_VERTICAL, 18, 0, 0x1F, 0x1E, 0x18, 0x70);
    menu_run();
    snprintf(line, sizeof line, "entries: %d", entry_count);
    textwin_output_line(line);
    return 0;
}
