/*
 * Tests line_horizontal and line_vertical by drawing into the current window and checking
 * characters and attributes on the simulated screen. Positions are given inside the window's
 * frame, and a line meeting the frame or another line of its own style gets a joining character at
 * that cell. Lengths below 2 still draw two cells, and a line that runs past the border is cut at
 * the frame and returns ERR_BAD_COORD.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

using textwin::headless::Session;

TEST(Lines, OrderFormLineJoinsTheDoubleFrame) {
    Session s;
    // The frame puts inner row 12 on screen row 15 (2 + 1 + 12), and a 61-cell line starting at
    // column 0 meets the frame at screen columns 8 and 70.
    win_open(2, 8, 20, 70, BOX_DOUBLE, 0x79, 0x79);
    EXPECT_EQ(line_horizontal(12, 0, 61, BOX_DOUBLE, 0x79), ERR_OK);
    EXPECT_EQ(s.pc().ch(15, 8), 0xCC);
    for (int c = 9; c <= 69; ++c) ASSERT_EQ(s.pc().ch(15, c), 0xCD) << c;
    EXPECT_EQ(s.pc().ch(15, 70), 0xB9);
    EXPECT_EQ(s.pc().attr(15, 8), 0x79);
}

TEST(Lines, SingleLineInADoubleFrameLeavesTheBorder) {
    Session s;
    win_open(2, 8, 20, 70, BOX_DOUBLE, 0x79, 0x79);
    EXPECT_EQ(line_horizontal(12, 0, 61, BOX_SINGLE, 0x79), ERR_OK);
    // A single line does not join a double frame, so both frame cells keep the frame's own
    // character.
    EXPECT_EQ(s.pc().ch(15, 8), 0xBA);
    EXPECT_EQ(s.pc().ch(15, 70), 0xBA);
    EXPECT_EQ(s.pc().ch(15, 9), 0xC4);
    EXPECT_EQ(s.pc().ch(15, 69), 0xC4);
}

TEST(Lines, CrossingsAndTees) {
    Session s;
    win_open(0, 0, 20, 40, BOX_NONE, 0x07, 0x07);
    line_horizontal(5, 2, 20, BOX_SINGLE, 0x07);
    line_vertical(1, 10, 10, BOX_SINGLE, 0x07);
    EXPECT_EQ(s.pc().ch(5, 10), 0xC5);  // a cross where they meet
    line_vertical(1, 30, 10, BOX_DOUBLE, 0x07);
    line_horizontal(5, 25, 10, BOX_SINGLE, 0x07);
    // The single horizontal line writes its own character over the double vertical one instead of
    // a crossing.
    EXPECT_EQ(s.pc().ch(5, 30), 0xC4);  // a double line is no stroke of a single one
    line_vertical(1, 30, 10, BOX_SINGLE, 0x07);
    EXPECT_EQ(s.pc().ch(5, 30), 0xC5);
    // A horizontal line starting and ending on vertical lines of its style.
    line_vertical(10, 3, 5, BOX_SINGLE, 0x07);
    line_vertical(10, 8, 5, BOX_SINGLE, 0x07);
    // Length 6 from column 3 ends at column 8, so both ends sit on the vertical lines and each
    // gets a tee.
    line_horizontal(12, 3, 6, BOX_SINGLE, 0x07);
    EXPECT_EQ(s.pc().ch(12, 3), 0xC3);
    EXPECT_EQ(s.pc().ch(12, 8), 0xB4);
}

TEST(Lines, ShortLengthsDrawTwoCells) {
    // Lengths 1, 0 and -3 all draw columns 2 and 3 and leave the blanks beside them alone.
    for (int length : {1, 0, -3}) {
        Session s;
        win_open(0, 0, 10, 10, BOX_NONE, 0x07, 0x07);
        EXPECT_EQ(line_horizontal(2, 2, length, BOX_SINGLE, 0x07), ERR_OK);
        EXPECT_EQ(s.pc().text(2, 1, 4), " ── ") << length;
    }
}

TEST(Lines, TooLongStopsAtTheBorderWithTheTee) {
    Session s;
    win_open(0, 0, 10, 20, BOX_SINGLE, 0x07, 0x07);
    // Inner row 3 is screen row 4, the line runs into the right frame at column 20 where it gets a
    // tee, and the left frame at column 0 keeps its plain vertical.
    EXPECT_EQ(line_horizontal(3, 5, 50, BOX_SINGLE, 0x07), ERR_BAD_COORD);
    EXPECT_EQ(s.pc().ch(4, 19), 0xC4);
    EXPECT_EQ(s.pc().ch(4, 20), 0xB4);
    EXPECT_EQ(s.pc().ch(4, 0), 0xB3);
    EXPECT_EQ(line_vertical(0, 3, 30, BOX_SINGLE, 0x07), ERR_BAD_COORD);
    EXPECT_EQ(s.pc().ch(0, 4), 0xC2);
    EXPECT_EQ(s.pc().ch(10, 4), 0xC1);
}

TEST(Lines, Errors) {
    Session s;
    EXPECT_EQ(line_horizontal(0, 0, 5, BOX_SINGLE, 7), ERR_NO_WINDOW);
    win_open(0, 0, 10, 20, BOX_SINGLE, 0x07, 0x07);
    const std::string before = s.pc().dump();
    // Box styles outside the accepted range, here 6 and -1, return ERR_BAD_BOX and leave the
    // screen unchanged.
    EXPECT_EQ(line_vertical(0, 0, 5, 6, 7), ERR_BAD_BOX);
    EXPECT_EQ(line_vertical(0, 0, 5, -1, 7), ERR_BAD_BOX);
    EXPECT_EQ(s.pc().dump(), before);
    Session none;
    win_open(0, 0, 10, 20, BOX_NONE, 0x07, 0x07);
    // BOX_NONE draws blanks in the given attribute across all 21 columns of the unframed window.
    line_horizontal(0, 0, 21, BOX_NONE, 0x4F);
    EXPECT_EQ(none.pc().text(0, 0, 21), std::string(21, ' '));
    EXPECT_EQ(none.pc().attr(0, 20), 0x4F);
}
