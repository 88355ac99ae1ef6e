// Shows the PC key code of every key pressed, so a user can check what the
// terminal sends. Alt-X ends it.
#include "textwin.h"
#include "textwin_terminal.h"

#include <cstdio>

int main() {
    if (textwin_start_terminal("example_keycodes") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    win_open(0, 0, 24, 79, BOX_NONE, 0x00, 0x17);
    win_puts_centred(0, 0x1F, "Key codes: press keys; Alt-X ends");
    win_open(2, 10, 22, 69, BOX_SINGLE, 0x1E, 0x1F);
    win_title("[ scan code, character ]", TITLE_CENTRE, 0x1E);
    for (;;) {
        const uint16_t code = key_read();
        const int ch = code & 0xFF;
        win_printf("key %04X  scan %02X  char %02X %c\n", code, code >> 8, ch, ch >= 0x20 && ch < 0x7F ? ch : ' ');
        if (code == KEY_ALT_X) textwin_exit(0);
    }
}
