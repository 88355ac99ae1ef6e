/*
 * Tests for window text output on a headless PC. win_putc and win_puts write at the active
 * window's cursor in its current attribute, wrap and scroll at the edges, and act on control codes
 * and ESC sequences. win_text_at, win_char_at, win_text_border, win_scroll, win_repeat and
 * win_printf all work on the same window. Window calls take interior coordinates while s.pc()
 * reads the screen, so small_window's interior cell (r, c) is screen cell (r + 1, c + 1). Its text
 * attribute 0x1F is what cleared cells get.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <string>

using textwin::headless::Session;

namespace {
// A 5-row, 10-column interior at screen rows 1-5, columns 1-10.
void small_window() { win_open(0, 0, 6, 11, BOX_SINGLE, 0x07, 0x1F); }
std::pair<int, int> where() {
    // Returns win_where's row and column as one pair, so a single EXPECT_EQ compares both.
    int r, c;
    win_where(&r, &c);
    return {r, c};
}
}  // namespace

TEST(Output, WritingTheBottomRightCellScrollsAtOnce) {
    Session s;
    small_window();
    // (4, 9) is the last interior cell. Writing there scrolls at once: Z moves up to screen row 4,
    // the window cursor goes to the start of the blank bottom row, and the screen cursor follows
    // to (5, 1).
    win_goto(4, 9);
    win_putc('Z');
    EXPECT_EQ(s.pc().ch(4, 10), 'Z');
    EXPECT_EQ(where(), std::make_pair(4, 0));
    EXPECT_EQ(s.pc().text(5, 1, 10), "          ");
    EXPECT_EQ(s.pc().cursor_row(), 5);
    EXPECT_EQ(s.pc().cursor_col(), 1);
}

TEST(Output, ControlCharacters) {
    struct Case {
        int row, col, ch, row_after, col_after;
    };
    // Backspace goes to the end of the row above, or to the end of the same row on row 0. Tab goes
    // to the next multiple of 8, and from column 8 on it goes to the next row. Line feed also
    // returns to column 0, and on the bottom row it scrolls instead of moving. Carriage return
    // only returns to column 0, and bell rings once and moves nothing.
    const Case cases[] = {
        {0, 0, 8, 0, 9}, {3, 0, 8, 2, 9}, {2, 5, 8, 2, 4},  {0, 0, 9, 0, 8}, {0, 7, 9, 0, 8},
        {1, 8, 9, 2, 0}, {2, 5, 10, 3, 0}, {2, 5, 13, 2, 0}, {4, 3, 10, 4, 0}, {2, 5, 7, 2, 5},
    };
    for (const Case &c : cases) {
        Session s;
        small_window();
        win_goto(c.row, c.col);
        win_putc(c.ch);
        EXPECT_EQ(where(), std::make_pair(c.row_after, c.col_after)) << "char " << c.ch << " at " << c.row << "," << c.col;
        EXPECT_EQ(s.pc().text(1, 1, 10), "          ") << "nothing is written";
        EXPECT_EQ(s.pc().bells, c.ch == 7 ? 1 : 0);
    }
}

// Only the codes 7, 8, 9, 10 and 13 themselves are control characters; a
// wider character with such a low byte writes that byte's glyph.
TEST(Output, SixteenBitCharactersWriteTheirLowByte) {
    for (int ch : {0x0107, 0x1C0D, 0x0E08, 0x0F09, 0x1C0A, 0xFF07}) {
        Session s;
        small_window();
        win_goto(2, 5);
        EXPECT_EQ(win_putc(ch), ERR_OK);
        // Each of these characters keeps the window's text attribute and advances one cell, from
        // (2, 5) to (2, 6).
        EXPECT_EQ(s.pc().ch(3, 6), ch & 0xFF) << std::hex << ch;
        EXPECT_EQ(s.pc().attr(3, 6), 0x1F) << std::hex << ch;
        EXPECT_EQ(where(), std::make_pair(2, 6)) << std::hex << ch;
        EXPECT_EQ(s.pc().bells, 0);
    }
}

TEST(Output, WrapAndScrollWithText) {
    Session s;
    small_window();
    win_puts("0123456789abcdefghij\nline3\nline4\nline5\nline6");
    // Two scrolls: the first two rows went, the empty third row is on top.
    EXPECT_EQ(s.pc().text(1, 1, 10), "          ");
    EXPECT_EQ(s.pc().text(2, 1, 10), "line3     ");
    EXPECT_EQ(s.pc().text(5, 1, 10), "line6     ");
    // The blank end of the last row carries the window's text attribute.
    EXPECT_EQ(s.pc().attr(5, 9), 0x1F);
}

TEST(Output, EscapeSequences) {
    struct Case {
        const char *text;
        int start_attr;
        const char *shown;
        int attr_after;
    };
    const Case cases[] = {
        {"ab\x1b+c", 0x10, "abc", 0x11},
        {"ab\x1b-c", 0x10, "abc", 0x0F},
        {"\x1b" "AAx", 0x07, "x", 0x41},
        {"\x1b" "F\x04\x1b" "B\x10x", 0x70, "x", 0x10},
        {"\x1bIx", 0x17, "x", 0x1F},
        {"\x1bLx", 0x17, "x", 0x97},
        {"\x1bXx", 0x1E, "x", 0x69},
        {"\x1bQx", 0x07, "Qx", 0x07},
        {"\x1b\x1b" "AAx", 0x07, "x", 0x41},
        {"a\x1b" "D*\x03z", 0x07, "a***z", 0x07},
        {"abc\x1b" "E?d", 0x07, "abcd", 0x07},
        {"ab\x1b", 0x07, "ab", 0x07},
        {"ab\x1b" "A", 0x07, "ab", 0x07},
    };
    for (const Case &c : cases) {
        Session s;
        small_window();
        win_set_attr(c.start_attr);
        EXPECT_EQ(win_puts(c.text), ERR_OK);
        const std::string shown = c.shown;
        EXPECT_EQ(s.pc().text(1, 1, static_cast<int>(shown.size())), shown) << c.text;
        EXPECT_EQ(win_active->attr, c.attr_after) << c.text;
    }
}

TEST(Output, PromptFormShowsTheDefaultHighlighted) {
    Session s;
    win_open(0, 0, 4, 40, BOX_SINGLE, 0x30, 0x30);
    // " Is this information correct? " takes 30 cells, so Y lands on screen column 31 in attribute
    // 0x3E, set by ESC A with '>'. The backspace puts the cursor back on Y, and the new attribute
    // stays.
    win_puts(" Is this information correct? \x1b" "A>Y\b");
    EXPECT_EQ(s.pc().attr(1, 2), 0x30);
    EXPECT_EQ(s.pc().ch(1, 31), 'Y');
    EXPECT_EQ(s.pc().attr(1, 31), 0x3E);
    EXPECT_EQ(s.pc().cursor_col(), 31);
    EXPECT_EQ(win_active->attr, 0x3E);
}

TEST(Output, CursorEscapes) {
    Session s;
    small_window();
    // ESC R changes only the row, so c lands on interior row 3 at column 2. ESC C 8 moves to
    // column 8 for d. Rows 9 and 0xFF lie outside the window and are ignored, so e follows d and f
    // wraps onto the bottom row.
    win_puts("ab\x1bR\x03" "c\x1b" "C\x08" "d\x1bR\x09" "e\x1bR\xff" "f");
    EXPECT_EQ(s.pc().text(1, 1, 2), "ab");
    EXPECT_EQ(s.pc().ch(4, 3), 'c');
    EXPECT_EQ(s.pc().text(4, 9, 2), "de");  // R 9 is outside: the text goes on where it was
    EXPECT_EQ(s.pc().ch(5, 1), 'f');
}

TEST(Output, ClearEscapes) {
    Session s;
    small_window();
    win_puts("0123456789abcdefghijklmnopqrst");
    win_goto(1, 4);
    win_set_attr(0x4E);
    // ESC E L clears from the cursor to the end of row 1 in the current attribute 0x4E.
    win_puts("\x1b" "EL");
    EXPECT_EQ(s.pc().text(2, 1, 10), "abcd      ");
    EXPECT_EQ(s.pc().attr(2, 6), 0x4E);
    win_goto(0, 5);
    // ESC E S clears from (0, 5) to the end of the window without moving the cursor.
    win_puts("\x1b" "ES");
    EXPECT_EQ(s.pc().text(1, 1, 10), "01234     ");
    EXPECT_EQ(s.pc().text(3, 1, 10), "          ");
    EXPECT_EQ(where(), std::make_pair(0, 5));
    // ESC E W blanks the whole window in its text attribute 0x1F, not the current 0x4E, and homes
    // the cursor.
    win_puts("\x1b" "EW");
    EXPECT_EQ(s.pc().text(1, 1, 10), "          ");
    EXPECT_EQ(s.pc().attr(1, 1), 0x1F);
    EXPECT_EQ(where(), std::make_pair(0, 0));
}

TEST(Output, PrintfIsCutAt255Characters) {
    Session s;
    win_open(0, 0, 24, 79, BOX_NONE, 0x07, 0x07);
    const std::string long_text(400, 'x');
    // A BOX_NONE window on columns 0-79 is 80 wide. Output is cut at 255 characters, which is 3 ×
    // 80 + 15, so the x's end at row 3, column 14 and the '|' is lost. The next printf continues
    // at column 15.
    EXPECT_EQ(win_printf("%s|", long_text.c_str()), ERR_OK);
    EXPECT_EQ(s.pc().ch(3, 15 - 1), 'x');
    EXPECT_EQ(s.pc().ch(3, 15), ' ');  // 255 characters: three rows and 15 cells
    EXPECT_EQ(win_printf("Total $ %7.2f", 30.0), ERR_OK);
    EXPECT_EQ(s.pc().text(3, 15, 15), "Total $   30.00");
}

TEST(Output, TextAtDoesNotMoveTheCursorAndStopsAtTheBottom) {
    Session s;
    small_window();
    win_goto(2, 2);
    // Writing starts at interior (3, 8) and wraps, but it stops at the bottom row instead of
    // scrolling and returns ERR_TOO_LONG. The window cursor stays at (2, 2), which is screen row
    // 3.
    EXPECT_EQ(win_text_at(3, 8, 0x4F, "abcdefghijklmnopqrstuvwxyz"), ERR_TOO_LONG);
    EXPECT_EQ(s.pc().text(4, 9, 2), "ab");
    EXPECT_EQ(s.pc().text(5, 1, 10), "cdefghijkl");
    EXPECT_EQ(where(), std::make_pair(2, 2));
    EXPECT_EQ(s.pc().cursor_row(), 3);
    // Column 10 and row 5 lie just outside the 5 by 10 interior.
    EXPECT_EQ(win_text_at(0, 10, 0x4F, "x"), ERR_BAD_COORD);
    EXPECT_EQ(win_char_at(5, 0, 0x4F, 'x'), ERR_BAD_COORD);
    EXPECT_EQ(win_char_at(4, 9, 0x4F, 'Q'), ERR_OK);
    EXPECT_EQ(s.pc().ch(5, 10), 'Q');
}

TEST(Output, BorderText) {
    Session s;
    win_open(2, 8, 20, 70, BOX_DOUBLE, 0x79, 0x79);
    // Side 1 is the bottom border on row 20, and the offset counts from the box's left edge, so 8
    // + 48 gives column 56. At offset 51 on the top border the text is too long; the call returns
    // ERR_TOO_LONG and the cell at column 51 keeps its border character.
    EXPECT_EQ(win_text_border(" [Esc]=Abort ", 1, 48, 0x79), ERR_OK);
    EXPECT_EQ(s.pc().text(20, 56, 13), " [Esc]=Abort ");
    EXPECT_EQ(win_text_border(" [Esc]=Abort ", 0, 51, 0x79), ERR_TOO_LONG);
    EXPECT_EQ(s.pc().ch(2, 51), 0xCD);
    Session s2;
    win_open(2, 8, 20, 70, BOX_NONE, 0x79, 0x79);
    EXPECT_EQ(win_text_border("x", 1, 0, 0x79), ERR_NO_BORDER);
}

TEST(Output, ScrollBlanksInTheTextAttribute) {
    Session s;
    small_window();
    win_set_attr(0x4E);
    // 22 characters fill rows 0 and 1 and put cc on row 2. win_scroll(1, 0) moves the rows down by
    // one and blanks the top row in the window's text attribute 0x1F, not the current 0x4E.
    // win_scroll(0, 1) then leaves every row blank.
    win_puts("aaaaaaaaaabbbbbbbbbbcc");
    EXPECT_EQ(win_scroll(1, 0), ERR_OK);
    EXPECT_EQ(s.pc().text(1, 1, 10), "          ");
    EXPECT_EQ(s.pc().attr(1, 1), 0x1F);
    EXPECT_EQ(s.pc().text(2, 1, 10), "aaaaaaaaaa");
    EXPECT_EQ(win_scroll(0, 1), ERR_OK);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(s.pc().text(r, 1, 10), "          ");
}

TEST(Output, RepeatAndNoWindow) {
    Session s;
    // Before any window is open, every output call returns ERR_NO_WINDOW.
    EXPECT_EQ(win_putc('x'), ERR_NO_WINDOW);
    EXPECT_EQ(win_puts("x"), ERR_NO_WINDOW);
    EXPECT_EQ(win_text_at(0, 0, 7, "x"), ERR_NO_WINDOW);
    EXPECT_EQ(win_repeat('x', 3), ERR_NO_WINDOW);
    EXPECT_EQ(win_scroll(1, 1), ERR_NO_WINDOW);
    small_window();
    // Twelve dashes fill the 10-cell row and wrap two onto the next row. A negative count writes
    // nothing yet still returns ERR_OK.
    EXPECT_EQ(win_repeat('-', 12), ERR_OK);
    EXPECT_EQ(s.pc().text(1, 1, 10), "----------");
    EXPECT_EQ(s.pc().text(2, 1, 3), "-- ");
    EXPECT_EQ(win_repeat('+', -3), ERR_OK);
    EXPECT_EQ(s.pc().text(2, 1, 3), "-- ");
}

TEST(Output, BiosAndSnowPathsDrawTheSame) {
    // Draws the same scene with direct screen writes, then again with video.use_bios set and with
    // video.snow_check set, each in a fresh session, and expects identical screen dumps.
    auto draw = [] {
        small_window();
        win_puts("hello\tworld\nline two is long enough to wrap");
        win_text_at(3, 1, 0x4E, "text at");
        win_char_at(4, 4, 0x2F, '*');
    };
    Session direct;
    draw();
    const std::string expected = direct.pc().dump();
    for (int mode = 0; mode < 2; ++mode) {
        Session other;
        if (mode == 0) video.use_bios = 1;
        else video.snow_check = 1;
        draw();
        EXPECT_EQ(other.pc().dump(), expected) << (mode == 0 ? "BIOS" : "snow");
    }
}
