// The configuration editor: the fixed screen, the form of four fields, the
// Sound pop-up, the confirmation and the Alt-X quit box.
#include "config.h"

#include "textwin_program.h"
#include "textwin.h"

namespace {

const char copyright_line[] = "Copyright (c) 1991 Lexicon Works";  // 32 characters
int quit_busy = 0;

// The heap ran out inside the library: the screen or the form cannot be
// what it should be, so the program ends as for any allocation failure
// rather than going on without them (and perhaps ending as if nothing had
// happened, the changes unsaved).
[[noreturn]] void out_of_memory() {
    textwin_output_line("Memory allocation error");
    textwin_exit(1);
}

// The result of a library call that allocates.
int need(int result) {
    if (last_error == ERR_NO_MEMORY) out_of_memory();
    return result;
}

// key_push and hotkey_set answer 1 when there is no memory.
void need_pushed(int result) {
    if (result == 1) out_of_memory();
}

void open_or_end(int top, int left, int bottom, int right, int style, int border_attr, int text_attr) {
    if (!need(win_open(top, left, bottom, right, style, border_attr, text_attr))) textwin_exit(1);
}

void shadow() { need(win_shadow(0x07)); }

}  // namespace

void config_screen() {
    open_or_end(0, 0, 23, 79, BOX_NONE, 0x00, 0x3B);
    need(win_open(24, 0, 24, 79, BOX_NONE, 0x00, 0x1B));
    win_puts_right(0, 77, 0x1B, "(Alt_X)=Abort");
    need(win_open(1, 20, 5, 58, BOX_SINGLE, 0x4D, 0x4D));
    shadow();
    win_puts_centred(0, 0x4F, "Lettrix's Configeration.");
    win_puts_centred(2, 0x4F, copyright_line);
}

void config_sound_popup() {
    scr_cursor_hide();
    need(menu_begin(12, 44, 15, 48, BOX_SINGLE, 0x1B, 0x1B, shadow));
    need(menu_item(0, 0, " ON", ' ', 0, 0, nullptr, 0, 0));
    need(menu_item(1, 0, "OFF", 'O', 1, 0, nullptr, 0, 0));
    menu_end(0, MENU_VERTICAL, 3, 0, 0x1B, 0x1B, 0x00, 0x4E);
    const int choice = menu_run();
    if (choice == -1) need(choice);
    need_pushed(key_push(KEY_HOME));
    need_pushed(key_push_string(choice == 0 ? " ON" : "OFF"));
    scr_cursor_show();
}

void config_edit() {
    for (;;) {
        open_or_end(8, 18, 20, 60, BOX_DOUBLE, 0x79, 0x79);
        shadow();
        need(form_begin(0x35, 0x39));
        win_text_at(2, 6, 0x71, "   Reset Password:");
        need(field_define(2, 25, config.reset_password, "XXXXXXXX", 0, KEEP_TEXT, nullptr, 0));
        win_text_at(4, 6, 0x71, "            Sound:");
        need(field_define(4, 25, config.sound, "UUU", 0, KEEP_TEXT, nullptr, 0));
        field_set_routines(config_sound_popup, nullptr);
        win_text_at(6, 6, 0x71, "  Default Library:");
        need(field_define(6, 25, config.default_library, "FFFFFFFF", 0, KEEP_TEXT, nullptr, 0));
        win_text_at(8, 6, 0x71, "   Words Password:");
        need(field_define(8, 25, config.words_password, "FFFFFFFF", 0, KEEP_TEXT, nullptr, 0));
        if (form_read() != ERR_OK) {
            win_close();
            return;
        }
        open_or_end(21, 23, 23, 56, BOX_SINGLE, 0x4E, 0x4E);
        shadow();
        win_puts(" Is this information correct? \x1b" "A>Y\b");
        key_discard_typeahead();
        const int answer = prompt_char("YyNn", 'Y');
        const bool yes = answer == 'Y' || answer == 'y';
        if (yes) cfg_write();
        win_close();
        win_close();
        if (yes) return;
    }
}

void config_quit() {
    if (quit_busy) return;
    quit_busy = 1;
    open_or_end(9, 24, 13, 57, BOX_SINGLE, 0x6F, 0x6F);
    shadow();
    win_puts("\n Quit LXCONFIG, are you sure? \x1b" "AnY\b");
    key_discard_typeahead();
    scr_cursor_show();
    const int answer = prompt_char("YyNn", 'Y');
    if (answer == 'Y' || answer == 'y') config_exit();
    win_close();
    scr_cursor_hide();
    quit_busy = 0;
}

void config_exit() {
    textwin_clear_console();
    textwin_exit(cfg_write_failed ? 1 : 0);
}

void config_main() {
    quit_busy = 0;
    cfg_write_failed = false;
    config = ConfigRecord{};
    cfg_read();
    config_screen();
    need_pushed(hotkey_set(KEY_ALT_X, config_quit, 0));
    config_edit();
    config_exit();
}
