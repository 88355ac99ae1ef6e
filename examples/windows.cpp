// Overlapping windows in several border styles with shadows and titles,
// escapes in formatted output, a scrolling window and joined lines inside a
// frame. A key brings the covered output window to the top; then each key
// closes the top window, until none is left.
#include "textwin.h"
#include "textwin_terminal.h"
#include "windows_scene.h"

#include <cstdio>

int main() {
    if (textwin_start_terminal("example_windows") != TEXTWIN_OK) {
        std::fprintf(stderr, "%s\n", textwin_status_text());
        return 1;
    }
    scr_video_init();
    windows_scene();
    key_wait_char();
    win_activate(3);  // the output window, partly covered
    while (win_count > 1) {
        key_wait_char();
        win_close();
    }
    textwin_exit(0);
}
