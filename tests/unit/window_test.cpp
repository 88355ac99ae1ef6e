/*
 * Tests the window stack on a headless 80x25 screen. Opening checks the border style and the
 * rectangle, draws the border and interior, and puts the cursor on the first interior cell.
 * Closing removes the newest window and puts back exactly the cells it and its shadow covered.
 * Shadows, titles, aligned text, cursor moves and allocation failures are checked in the same way,
 * often by comparing a full screen dump from before with one from after. In each session, handles
 * count up from 1 and are not reused after a close.
 */
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <cstring>

using textwin::headless::Session;

namespace {
// Every cell different, every fifth column blinking.
void paint_background() {
    // Distinct characters and colours make any cell a close gets wrong show up in the dump, and
    // the 0x80 bit in every fifth column lets the shadow tests see whether blink survives.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) scr_put_cell(r, c, 0x10 + ((r + c) % 7) + ((c % 5 == 0) ? 0x80 : 0), 'A' + (r + c) % 26);
}
}  // namespace

TEST(WindowOpen, RejectsBadStyleAndRectangle) {
    Session s;
    // Styles 6 and -1 are both refused with ERR_BAD_BOX.
    EXPECT_EQ(win_open(1, 1, 5, 5, 6, 0x07, 0x07), 0);
    EXPECT_EQ(last_error, ERR_BAD_BOX);
    EXPECT_EQ(win_open(1, 1, 5, 5, -1, 0x07, 0x07), 0);
    EXPECT_EQ(last_error, ERR_BAD_BOX);
    // A single-row window has no room for a border and fails with ERR_BAD_COORD, but the same
    // rectangle opens without a border and is filled with the interior attribute.
    EXPECT_EQ(win_open(5, 5, 5, 10, BOX_SINGLE, 0x07, 0x07), 0);
    EXPECT_EQ(last_error, ERR_BAD_COORD);
    // Failed opens leave nothing on the stack.
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(win_open(5, 5, 5, 10, BOX_NONE, 0x07, 0x1E), 1);
    EXPECT_EQ(s.pc().attr(5, 5), 0x1E);
}

TEST(WindowOpen, DrawsBorderFillsInteriorAndHomesTheCursor) {
    Session s;
    // The arguments are top, left, bottom, right, border attribute and interior attribute, so this
    // border spans columns 3 to 12.
    ASSERT_EQ(win_open(2, 3, 6, 12, BOX_DOUBLE, 0x1E, 0x1F), 1);
    EXPECT_EQ(s.pc().text(2, 3, 10), "╔════════╗");
    EXPECT_EQ(s.pc().attr(2, 3), 0x1E);
    EXPECT_EQ(s.pc().attr(3, 4), 0x1F);
    // The cursor starts one cell in from the top-left corner.
    EXPECT_EQ(s.pc().cursor_row(), 3);
    EXPECT_EQ(s.pc().cursor_col(), 4);
    // The window's own attr is the interior attribute, not the border one.
    EXPECT_EQ(win_active->attr, 0x1F);
}

TEST(WindowClose, ReverseOrderRestoresTheScreenExactly) {
    Session s;
    paint_background();
    const std::string before = s.pc().dump();
    win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F);
    win_shadow(0x07);
    win_open(5, 20, 15, 60, BOX_DOUBLE, 0x4E, 0x4E);
    win_shadow(0x08);
    // Each close puts back what its window and shadow covered, so after both closes the dump
    // equals the painted background.
    EXPECT_EQ(win_close(), ERR_OK);
    EXPECT_EQ(win_close(), ERR_OK);
    EXPECT_EQ(s.pc().dump(), before);
    EXPECT_EQ(win_close(), ERR_NO_WINDOW);
}

TEST(WindowClose, CursorGoesToTheNewActiveWindow) {
    Session s;
    win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F);
    win_goto(3, 4);
    win_open(5, 20, 15, 60, BOX_DOUBLE, 0x4E, 0x4E);
    win_close();
    // win_goto counts inside the border, so row 3 in a window at row 2 is screen row 2+1+3; the
    // lower window's cursor comes back when the upper window closes.
    EXPECT_EQ(s.pc().cursor_row(), 2 + 1 + 3);
    EXPECT_EQ(s.pc().cursor_col(), 2 + 1 + 4);
}

TEST(WindowHandles, GrowAndAreNeverReused) {
    Session s;
    EXPECT_EQ(win_open(0, 0, 3, 3, BOX_SINGLE, 7, 7), 1);
    EXPECT_EQ(win_open(0, 0, 3, 3, BOX_SINGLE, 7, 7), 2);
    EXPECT_EQ(win_open(0, 0, 3, 3, BOX_SINGLE, 7, 7), 3);
    win_close();
    // Handle 3 was closed, so the next open gets 4 and win_find no longer finds 3.
    EXPECT_EQ(win_open(0, 0, 3, 3, BOX_SINGLE, 7, 7), 4);
    EXPECT_EQ(win_handle(), 4);
    EXPECT_EQ(win_find(3), nullptr);
    EXPECT_NE(win_find(2), nullptr);
}

TEST(WindowShadow, ShadesRightAndBelowKeepingBlinkAndUnshadowRestores) {
    Session s;
    paint_background();
    const std::string before = s.pc().dump();
    win_open(2, 4, 6, 20, BOX_SINGLE, 0x1F, 0x1F);
    EXPECT_EQ(win_shadow(0x07), ERR_OK);
    // The shadow takes the two columns right of the window (21-22 for a right edge at 20) from one
    // row below the top down to the bottom, plus the row below the window starting two columns
    // right of its left edge. Characters stay, and the attribute becomes the shadow one with each
    // cell's blink bit kept.
    for (int r = 3; r <= 6; ++r)
        for (int c = 21; c <= 22; ++c) {
            const int blink = (c % 5 == 0) ? 0x80 : 0;
            EXPECT_EQ(s.pc().attr(r, c), 0x07 | blink) << r << "," << c;
            EXPECT_EQ(s.pc().ch(r, c), 'A' + (r + c) % 26);
        }
    EXPECT_EQ(s.pc().attr(7, 6), 0x07);
    EXPECT_EQ(s.pc().attr(7, 10), 0x07 | 0x80);
    EXPECT_NE(s.pc().attr(7, 4), 0x07);  // the shadow starts two columns right
    // A window that already has a shadow keeps it; the new attribute is not applied.
    EXPECT_EQ(win_shadow(0x4F), ERR_OK);  // a second shadow changes nothing
    EXPECT_EQ(s.pc().attr(7, 6), 0x07);
    EXPECT_EQ(win_unshadow(), ERR_OK);
    // 255 marks a window with no shadow, and unshadowing twice is not an error.
    EXPECT_EQ(win_active->shadow_attr, 255);
    EXPECT_EQ(win_unshadow(), ERR_OK);
    win_close();
    // Closing after the unshadow still restores the background exactly.
    EXPECT_EQ(s.pc().dump(), before);
}

// A left title starts at column 12, and a 10-character right title ends at 27, one cell clear of
// each corner; a centred one starts at 11+(18-10)/2=15. A 20-character title is cut to the 18
// cells between the corners, and a 17-character right title starts at 12, so it ends next to the
// corner.
TEST(WindowTitle, Positions) {
    struct Case {
        int position;
        const char *title;
        int start;
    };
    // Window columns 10-29: 20 wide, 18 between the corners.
    const Case cases[] = {
        {TITLE_CENTRE, "0123456789", 10 + 1 + 9 - 5},
        {TITLE_LEFT, "0123456789", 10 + 2},
        {TITLE_RIGHT, "0123456789", 10 + 1 + 7},
        {TITLE_CENTRE, "0123456789ABCDEFGHIJ", 11},
        {TITLE_RIGHT, "0123456789ABCDEFG", 10 + 1 + 1},
    };
    for (const Case &c : cases) {
        Session s;
        win_open(0, 10, 5, 29, BOX_SINGLE, 0x07, 0x07);
        ASSERT_EQ(win_title(c.title, c.position, 0x4F), ERR_OK);
        const int len = std::min<int>(static_cast<int>(strlen(c.title)), 18);
        EXPECT_EQ(s.pc().text(0, c.start, len), std::string(c.title, static_cast<size_t>(len))) << c.title;
        EXPECT_EQ(s.pc().attr(0, c.start), 0x4F);
        EXPECT_EQ(s.pc().ch(0, 29), 0xBF) << "the corner stays";
    }
}

TEST(WindowTitle, NullRedrawsTheBorder) {
    Session s;
    win_open(0, 10, 5, 29, BOX_SINGLE, 0x07, 0x07);
    win_title("Title", TITLE_LEFT, 0x4F);
    // A null title clears the stored one and redraws the whole top border.
    EXPECT_EQ(win_title(nullptr, TITLE_LEFT, 0x4F), ERR_OK);
    EXPECT_EQ(s.pc().text(0, 10, 20), "┌" + std::string() + "──────────────────" + "┐");
    EXPECT_EQ(win_active->title, nullptr);
}

TEST(WindowText, CentredAndRightAligned) {
    Session s;
    win_open(0, 0, 4, 38, BOX_SINGLE, 0x07, 0x07);  // interior 37 wide
    // The interior is 37 wide, so (37-24)/2 = 6 cells come before the text, rounded down.
    EXPECT_EQ(win_puts_centred(0, 0x1F, "123456789012345678901234"), ERR_OK);
    EXPECT_EQ(s.pc().text(1, 1 + 6, 24), "123456789012345678901234");
    // Text longer than the interior returns ERR_TOO_LONG; a row past the three interior rows
    // returns ERR_BAD_COORD.
    EXPECT_EQ(win_puts_centred(0, 0x1F, std::string(38, 'x').c_str()), ERR_TOO_LONG);
    EXPECT_EQ(win_puts_centred(9, 0x1F, "x"), ERR_BAD_COORD);
    Session s2;
    win_open(24, 0, 24, 79, BOX_NONE, 0x00, 0x1B);
    // The column given is the text's last cell: 12 characters ending at 78 start at 67, and they
    // must fit to the left of that column.
    EXPECT_EQ(win_puts_right(0, 78, 0x1B, "(Alt_X)=Quit"), ERR_OK);
    EXPECT_EQ(s2.pc().text(24, 67, 12), "(Alt_X)=Quit");
    EXPECT_EQ(win_puts_right(0, 5, 0x1B, "(Alt_X)=Quit"), ERR_TOO_LONG);
}

TEST(WindowCursor, GotoChecksAndWhereReports) {
    Session s;
    EXPECT_EQ(win_goto(0, 0), ERR_NO_WINDOW);
    win_open(5, 10, 9, 20, BOX_SINGLE, 0x07, 0x07);
    // The interior is 3 rows by 9 columns, so 2,8 is its last cell and row 3 or column 9 lies
    // outside.
    EXPECT_EQ(win_goto(2, 8), ERR_OK);
    EXPECT_EQ(win_goto(3, 0), ERR_BAD_COORD);
    EXPECT_EQ(win_goto(0, 9), ERR_BAD_COORD);
    EXPECT_EQ(win_goto(-1, 0), ERR_BAD_COORD);
    int r, c;
    // The failed gotos leave the last good position, and the screen cursor is that position offset
    // by the corner and border: 5+1+2 and 10+1+8.
    EXPECT_EQ(win_where(&r, &c), ERR_OK);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 8);
    EXPECT_EQ(s.pc().cursor_row(), 8);
    EXPECT_EQ(s.pc().cursor_col(), 19);
}

TEST(WindowMemory, FailedOpenLeavesScreenAndStackUnchanged) {
    Session s;
    paint_background();
    const std::string before = s.pc().dump();
    // Both counts given to lx_alloc_fail_after make the open fail with ERR_NO_MEMORY, leaving the
    // screen and the stack as they were.
    for (long successes : {0L, 1L}) {
        lx_alloc_fail_after(successes);
        EXPECT_EQ(win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F), 0);
        // Allocation goes back to normal before the results are checked.
        lx_alloc_never_fail();
        EXPECT_EQ(last_error, ERR_NO_MEMORY);
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(s.pc().dump(), before);
    }
    win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F);
    lx_alloc_fail_after(0);
    // While allocation fails, shadow and title return ERR_NO_MEMORY and leave the window with no
    // shadow buffer and no title.
    EXPECT_EQ(win_shadow(0x07), ERR_NO_MEMORY);
    EXPECT_EQ(win_title("x", TITLE_LEFT, 0x07), ERR_NO_MEMORY);
    lx_alloc_never_fail();
    EXPECT_EQ(win_active->shadow_under, nullptr);
    EXPECT_EQ(win_active->title, nullptr);
}

TEST(WindowErrors, NoWindowOpen) {
    Session s;
    EXPECT_EQ(win_close(), ERR_NO_WINDOW);
    EXPECT_EQ(win_shadow(7), ERR_NO_WINDOW);
    EXPECT_EQ(win_unshadow(), ERR_NO_WINDOW);
    EXPECT_EQ(win_title("x", 1, 7), ERR_NO_WINDOW);
    EXPECT_EQ(win_set_attr(7), ERR_NO_WINDOW);
    EXPECT_EQ(win_clear(7), ERR_NO_WINDOW);
    // win_handle returns 0 when no window is open and sets last_error.
    EXPECT_EQ(win_handle(), 0);
    EXPECT_EQ(last_error, ERR_NO_WINDOW);
    // Without a window every position lies outside, and the checks still
    // leave last_error alone.
    EXPECT_EQ(win_check_row(0), 1);
    EXPECT_EQ(win_check_col(0), 1);
    EXPECT_EQ(win_check_pos(0, 0), 1);
    EXPECT_EQ(last_error, ERR_NO_WINDOW);
}
