// The headless screen of the windows example equals the golden screen that
// the end-to-end test reads back from a real terminal in tmux (its text; the
// colours are checked here, cell for cell). TEXTWIN_UPDATE_GOLDEN=1
// regenerates the golden file (see tests/support/golden_file.h).
#include "textwin.h"
#include "textwin_headless.h"
#include "windows_scene.h"
#include "../support/golden_file.h"

#include <gtest/gtest.h>

TEST(Backends, WindowsExampleMatchesTheGoldenScreen) {
    textwin::headless::Session s;
    scr_video_init();
    windows_scene();
    golden::expect_screen("tests/e2e/windows_golden.txt", s.pc().dump());
}
