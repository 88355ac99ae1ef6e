// Overlapping windows in several border styles with shadows and titles,
// escapes in formatted output, a scrolling window and joined lines inside a
// frame. A key brings the covered output window to the top; then each key
// closes the top window, until none is left.
#include "platform/platform.h"
#include "textwin.h"
#include "textwin_terminal.h"
#include "windows_scene.h"

int main() {
    textwin_use_terminal("example_windows");
    scr_video_init();
    windows_scene();
    key_wait_char();
    win_activate(3);  // the output window, partly covered
    while (win_count > 1) {
        key_wait_char();
        win_close();
    }
    textwin::end_program(0);
}
