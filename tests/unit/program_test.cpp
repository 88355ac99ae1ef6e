// The public routines of a program's life on the headless PC, and without
// any backend.
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

using textwin::headless::Session;

// run returns the status passed to textwin_exit. After the console clear, cell (3, 3) holds
// attribute 0x0F over a space and the cursor is back on row 0, so clearing undoes what
// scr_put_string wrote.
TEST(Program, LinesExitAndConsoleClearGoThroughTheBackend) {
    Session s;
    const int code = s.run([] {
        textwin_output_line("first");
        textwin_output_line(nullptr);
        scr_put_string(3, 3, 0x4E, "text");
        textwin_clear_console();
        textwin_exit(7);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(s.pc().output, (std::vector<std::string>{"first", ""}));
    EXPECT_TRUE(s.pc().console_cleared);
    EXPECT_EQ(s.pc().cell(3, 3), 0x0F20);
    EXPECT_EQ(s.pc().cursor_row(), 0);
}

// Suspending is not counted: one resume undoes two suspends.
TEST(Program, SuspendAndResumeInTurn) {
    Session s;
    EXPECT_EQ(textwin_resume(), TEXTWIN_NOT_SUSPENDED);
    EXPECT_EQ(textwin_suspend(), TEXTWIN_OK);
    EXPECT_EQ(textwin_suspend(), TEXTWIN_OK) << "twice is harmless";
    EXPECT_EQ(textwin_resume(), TEXTWIN_OK);
    EXPECT_EQ(textwin_resume(), TEXTWIN_NOT_SUSPENDED);
}

// With no Session, both calls report that nothing was started.
TEST(Program, WithoutABackendNothingIsSuspended) {
    EXPECT_EQ(textwin_suspend(), TEXTWIN_NOT_STARTED);
    EXPECT_EQ(textwin_resume(), TEXTWIN_NOT_STARTED);
    textwin_clear_console();  // nothing to clear, nothing breaks
}
