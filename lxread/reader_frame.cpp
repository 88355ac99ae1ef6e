// LXREAD's frame: start-up, the fixed screen, the quit question and the exit.
#include "reader.h"

#include "textwin_program.h"
#include "textwin.h"

// Filled by reader_startup from scr_save_screen and handed back by reader_exit, which then sets it
// to null.
uint16_t *reader_saved_screen = nullptr;
int16_t reader_saved_row = 0, reader_saved_col = 0;
// These defaults hold only until reader_startup reads the shape the terminal really has.
int16_t reader_saved_shape_start = 6, reader_saved_shape_end = 7;
// Stops the quit question from opening inside itself, whether it comes from the Alt-X hotkey or
// from Esc on a documentation page. Only a "no" answer or reader_main clears it; a "yes" never
// returns.
int16_t reader_quit_busy = 0;

namespace {
const char copyright_line[] = "Copyright (c) 1991 Lexicon Works";  // 32 characters
}

// Passed through reader_need so that a shadow that cannot be allocated ends the program like any
// other allocation failure.
void reader_shadow() { reader_need(win_shadow(0x07)); }

void reader_out_of_memory() {
    textwin_output_line("Memory allocation error");
    textwin_exit(1);
}

// Tests last_error, not the result, so it relies on the call just made having set last_error. The
// result comes back unchanged for callers that want it.
int reader_need(int result) {
    if (last_error == ERR_NO_MEMORY) reader_out_of_memory();
    return result;
}

// Every failure ends the program with exit code 1; only a memory failure prints the allocation
// message first.
void reader_open_or_end(int top, int left, int bottom, int right, int style, int border_attr, int text_attr) {
    if (win_open(top, left, bottom, right, style, border_attr, text_attr)) return;
    if (last_error == ERR_NO_MEMORY) reader_out_of_memory();
    textwin_exit(1);
}

void reader_startup() {
    scr_video_init();
    int row, col;
    scr_get_cursor(&row, &col);
    reader_saved_row = static_cast<int16_t>(row);
    reader_saved_col = static_cast<int16_t>(col);
    // The shape as found: the menus hide the cursor and the order form sets
    // shapes of its own, which would otherwise be what the exit shows again.
    int start, end;
    scr_get_cursor_shape(&start, &end);
    reader_saved_shape_start = static_cast<int16_t>(start);
    reader_saved_shape_end = static_cast<int16_t>(end);
    reader_saved_screen = scr_save_screen();
    if (!reader_saved_screen) reader_out_of_memory();
    if (mouse_detect()) {
        mouse_set_mode(3);
        mouse_set_pos(12, 49);
    }
    // A result of 1 from hotkey_set is treated as an allocation failure.
    if (hotkey_set(KEY_ALT_X, reader_quit_confirm, 0) == 1) reader_out_of_memory();
}

void reader_draw_screen() {
    // Rows 0 to 23 form the backdrop, and row 24 becomes the status line, where reader_clock
    // writes the time at column 1.
    reader_open_or_end(0, 0, 23, 79, BOX_NONE, 0x00, 0x3B);
    reader_need(win_open(24, 0, 24, 79, BOX_NONE, 0x00, 0x1B));
    win_puts_centred(0, 0x1B, "Lettrix v1.0 Documentation & Registration");
    win_puts_right(0, 78, 0x1B, "(Alt_X)=Quit");
    reader_need(win_open(1, 20, 5, 58, BOX_SINGLE, 0x4D, 0x4D));
    reader_shadow();
    win_puts_centred(0, 0x4F, "Lettrix's Documentation.");
    win_puts_centred(2, 0x4F, copyright_line);
}

void reader_quit_confirm() {
    if (reader_quit_busy) return;
    reader_quit_busy = 1;
    if (mouse_mode & MOUSE_MENUS) mouse_hide();
    reader_open_or_end(9, 25, 13, 56, BOX_SINGLE, 0x6F, 0x6F);
    reader_shadow();
    // The literal is split after \x1b because a hex escape would otherwise take the following "A"
    // as one more hex digit.
    win_puts("\n Quit LXREAD, are you sure? \x1b" "AnY\b");
    key_discard_typeahead();
    scr_cursor_show();
    const int answer = prompt_char("YyNn", 'Y');
    // reader_exit does not return, so reader_quit_busy stays set on this path.
    if (answer == 'Y' || answer == 'y') reader_exit();
    win_close();
    scr_cursor_hide();
    if (mouse_mode & MOUSE_MENUS) mouse_show();
    reader_quit_busy = 0;
}

void reader_exit() {
    // The saved screen is put back before the cursor position and shape, so the cursor ends where
    // the user had it.
    scr_restore_screen(reader_saved_screen);
    reader_saved_screen = nullptr;
    scr_set_cursor(reader_saved_row, reader_saved_col);
    if (mouse_mode) mouse_hide();
    scr_set_cursor_shape(reader_saved_shape_start, reader_saved_shape_end);
    textwin_exit(0);
}
