/*
 * Opens one bordered window in a headless session and checks the cell at its top-left corner.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

TEST(Smoke, OpensAWindow) {
    textwin::headless::Session s;
    EXPECT_EQ(win_open(1, 1, 5, 10, BOX_SINGLE, 0x1F, 0x1F), 1);
    EXPECT_EQ(s.pc().ch(1, 1), 0xDA);
}
