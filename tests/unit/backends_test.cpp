// The headless screen of the windows example equals the golden screen that
// the end-to-end test reads back from a real terminal in tmux.
#include "textwin.h"
#include "textwin_headless.h"
#include "windows_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string rstrip(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}
}  // namespace

TEST(Backends, WindowsExampleMatchesTheGoldenScreen) {
    textwin::headless::Session s;
    scr_video_init();
    windows_scene();
    std::string headless;
    for (int r = 0; r < 25; ++r) headless += rstrip(s.pc().row_text(r)) + "\n";
    std::ifstream golden(std::string(TEXTWIN_SOURCE_DIR) + "/tests/e2e/windows_golden.txt");
    ASSERT_TRUE(golden) << "missing golden file";
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(headless, expected.str());
}
