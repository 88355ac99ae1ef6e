// Overlapping windows with shadows and titles, escapes in formatted output,
// a scrolling window and joined lines inside a frame. A key brings the
// covered window to the top, another ends the example.
#include "platform/platform.h"
#include "textwin.h"
#include "textwin_terminal.h"
#include "windows_scene.h"

int main() {
    textwin_use_terminal("example_windows");
    scr_video_init();
    windows_scene();
    key_wait_char();
    win_activate(2);
    key_wait_char();
    textwin::end_program(0);
}
