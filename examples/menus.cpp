// A horizontal bar with pull-downs, a vertical menu, a disabled item, item
// routines, and Alt-X as a hot key that asks before quitting.
#include "textwin.h"
#include "textwin_terminal.h"

#include <cstdio>

namespace {

// Blanks the bottom row in 0x70 and writes the text from column 1, replacing any earlier message.
void status(const char *text) {
    scr_fill(24, 0, 24, 79, ' ', 0x70);
    scr_put_string(24, 1, 0x70, text);
}

// Set while the quit box is open, so a second call returns at once instead of stacking another
// box; cleared again before a possible exit.
bool quitting = false;
void ask_quit() {
    if (quitting) return;
    quitting = true;
    win_open(10, 25, 12, 54, BOX_SINGLE, 0x4F, 0x4F);
    win_shadow(0x07);
    // The literal is split so that A is not read as part of the hex escape; the escape sets
    // attribute 0x4E for the Y, and the backspace leaves the cursor on it.
    win_puts(" Quit the demo? \x1b" "A\x4EY\b");
    key_discard_typeahead();
    scr_cursor_show();
    // Enter gives the default 'Y'; Y or y ends the program.
    const int answer = prompt_char("YyNn", 'Y');
    win_close();
    scr_cursor_hide();
    quitting = false;
    if (answer == 'Y' || answer == 'y') textwin_exit(0);
}

void opened() { status("Opened a file"); }
void saved() { status("Saved the file"); }
void copied() { status("Copied"); }
void about() { status("textwin menu demo"); }

void colours_menu() {
    // A tree of its own, defined and run inside an item routine, which is allowed while the bar's
    // menu runs.
    menu_begin(6, 40, 12, 60, BOX_DOUBLE, 0x5F, 0x5F, [] { win_shadow(0x07); });
    menu_item(1, 1, "Red", 'R', 1, 0, [] { status("Red chosen"); }, 0, 0);
    menu_item(2, 1, "Green", 'G', 2, 0, [] { status("Green chosen"); }, 0, 0);
    menu_item(3, 1, "Blue (disabled)", 'B', 3, ITEM_DISABLED, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 17, 1, 0x5F, 0x5E, 0x58, 0x70);
    menu_run();
}

}  // namespace

int main() {
    if (textwin_start_terminal("example_menus") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    status("Arrows, hot letters or the mouse; Esc steps back; Alt-X quits");
    // Result 0: after ask_quit returns, key_read() goes on waiting.
    hotkey_set(KEY_ALT_X, ask_quit, 0);
    if (mouse_detect()) mouse_set_mode(3);
    scr_cursor_hide();
    // The tree is defined again on every pass because a run of the top menu frees it when it ends.
    for (;;) {
        menu_begin(0, 0, 2, 79, BOX_SINGLE, 0x1F, 0x1F, nullptr);
        menu_item(0, 1, " File ", 'F', 1, ITEM_PULLDOWN, nullptr, 0, 0);
        menu_begin(2, 1, 6, 14, BOX_SINGLE, 0x1F, 0x1F, [] { win_shadow(0x07); });
        menu_item(0, 0, " Open", 'O', 11, 0, opened, 0, 0);
        menu_item(1, 0, " Save", 'S', 12, 0, saved, 0, 0);
        menu_item(2, 0, " Close", 'C', 13, ITEM_DISABLED, nullptr, 0, 0);
        menu_end(11, MENU_PULLDOWN | MENU_VERTICAL, 12, 0, 0x1F, 0x1E, 0x18, 0x70);
        menu_item(0, 8, " Edit ", 'E', 2, ITEM_PULLDOWN, nullptr, 0, 0);
        menu_begin(2, 8, 4, 20, BOX_SINGLE, 0x1F, 0x1F, [] { win_shadow(0x07); });
        menu_item(0, 0, " Copy", 'C', 21, 0, copied, 0, 0);
        menu_end(21, MENU_PULLDOWN | MENU_VERTICAL, 11, 0, 0x1F, 0x1E, 0x18, 0x70);
        menu_item(0, 15, " Colours ", 'L', 3, 0, colours_menu, 0, 0);
        menu_item(0, 25, " About ", 'A', 4, 0, about, 0, 0);
        menu_end(1, MENU_HORIZONTAL, 0, 0, 0x1F, 0x1E, 0x18, 0x70);
        if (menu_run() == -1 && last_error == ERR_ESCAPE) ask_quit();
    }
}
