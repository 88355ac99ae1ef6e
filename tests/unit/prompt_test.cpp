/*
 * Tests prompt_char and error_box on a headless Session, created fresh for each case so no window,
 * key or setting carries over. Keys are queued on the fake PC before the call, and the cells,
 * attributes, bell count and cursor are read afterwards. last_error holds each call's error code
 * alongside its return value.
 */
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <string>

using textwin::headless::Session;

TEST(Prompt, Answers) {
    struct Case {
        std::vector<uint16_t> keys;
        int answer;
        int error;
    };
    const Case cases[] = {
        {{KEY_ENTER}, 'Y', ERR_OK},
        {{0x316E}, 'n', ERR_OK},
        {{0x2D78, KEY_UP, 0x3920, 0x1559}, 'Y', ERR_OK},
        {{KEY_ESC}, 0, ERR_ESCAPE},
    };
    for (const Case &c : cases) {
        // An accepted answer is echoed at row 6, column 6, the first cell inside the window opened
        // at 5, 5. Esc returns 0 with ERR_ESCAPE, so no echo is checked for it.
        Session s;
        win_open(5, 5, 9, 40, BOX_SINGLE, 0x4E, 0x4E);
        for (uint16_t k : c.keys) s.pc().key(k);
        EXPECT_EQ(prompt_char("YyNn", 'Y'), c.answer);
        EXPECT_EQ(last_error, c.error);
        if (c.answer) {
            EXPECT_EQ(s.pc().ch(6, 6), c.answer);
        }
    }
}

TEST(Prompt, WithoutDefaultEnterIsIgnored) {
    Session s;
    win_open(5, 5, 9, 40, BOX_SINGLE, 0x4E, 0x4E);
    // With no default, Enter is not an answer and the next key decides.
    s.pc().keys({KEY_ENTER, 0x1579});
    EXPECT_EQ(prompt_char("YyNn", 0), 'y');
    // A new Session with no window open makes prompt_char fail with ERR_NO_WINDOW.
    Session none;
    EXPECT_EQ(prompt_char("YyNn", 'Y'), 0);
    EXPECT_EQ(last_error, ERR_NO_WINDOW);
}

TEST(Prompt, EscDisabledIsAnOrdinaryKey) {
    Session s;
    win_open(5, 5, 9, 40, BOX_SINGLE, 0x4E, 0x4E);
    // esc_enabled is a global switch; at 0 Esc ends nothing, and the key after it gives the
    // answer.
    esc_enabled = 0;
    s.pc().keys({KEY_ESC, 0x316E});
    EXPECT_EQ(prompt_char("YyNn", 'Y'), 'n');
}

TEST(ErrorBox, PlacementBeepWaitAndCursor) {
    struct Case {
        int row, col;
        int length;
        int top, left;
    };
    // Each case gives the cursor row and column, the message length, and the expected top-left
    // corner of the box. The box sits two rows below the cursor (row 5 gives 7), above it near the
    // bottom (22 gives 18), and moves left to fit (column 70 gives 63); a 76-character message
    // starts at column 0.
    const Case cases[] = {{5, 10, 13, 7, 10}, {22, 10, 13, 18, 10}, {5, 70, 13, 7, 63}, {3, 3, 76, 5, 0}};
    for (const Case &c : cases) {
        Session s;
        const std::string message(static_cast<size_t>(c.length), 'm');
        scr_set_cursor(c.row, c.col);
        // Queued ahead of the key 'x', so these checks run while error_box shows the box and
        // waits; the key then closes it.
        s.pc().call([&] {
            // Border, space, message, space, border: the right corner lies length + 3 columns from
            // the left one, 10 + 13 + 3 = 26 in the first case.
            const int right = c.left + c.length + 3;
            EXPECT_EQ(s.pc().ch(c.top, c.left), 0xDA) << c.row << "," << c.col;
            EXPECT_EQ(s.pc().ch(c.top + 2, right), 0xD9);
            EXPECT_EQ(s.pc().ch(c.top + 1, c.left + 1), ' ');
            EXPECT_EQ(s.pc().ch(c.top + 1, c.left + 2), 'm');
            EXPECT_EQ(s.pc().attr(c.top + 1, c.left + 2), 0x4E);
            EXPECT_EQ(s.pc().attr(c.top, c.left), 0x4F);
            EXPECT_NE(s.pc().row_text(c.top).find("[ Error ]"), std::string::npos);
        });
        s.pc().key('x');
        const std::string before = s.pc().dump();
        EXPECT_EQ(error_box(message.c_str()), ERR_OK);
        EXPECT_EQ(s.pc().bells, 1);
        EXPECT_EQ(s.pc().cursor_row(), c.row);
        EXPECT_EQ(s.pc().cursor_col(), c.col);
        // Closing the box restores the screen and the cursor, and script_left 0 shows every queued
        // step was used.
        EXPECT_EQ(s.pc().dump(), before);
        EXPECT_EQ(s.pc().script_left(), 0u);
    }
}

TEST(ErrorBox, TooLongAndNoMemory) {
    Session s;
    EXPECT_EQ(error_box(std::string(77, 'm').c_str()), ERR_TOO_LONG);
    EXPECT_EQ(s.pc().bells, 0);
    // fail_after(0) lets no allocation succeed, so error_box reports ERR_NO_MEMORY without a beep;
    // lx_alloc_never_fail restores normal allocation for later tests.
    lx_alloc_fail_after(0);
    EXPECT_EQ(error_box("Invalid month"), ERR_NO_MEMORY);
    lx_alloc_never_fail();
    EXPECT_EQ(s.pc().bells, 0);
}

TEST(ErrorBox, MonochromeColours) {
    Session s;
    // Display code 7 makes scr_video_init choose monochrome attributes, checked on the border and
    // on the message.
    s.pc().answers().display_code = 7;
    scr_video_init();
    scr_set_cursor(5, 10);
    s.pc().call([&] {
        EXPECT_EQ(s.pc().attr(7, 10), 0x07);
        EXPECT_EQ(s.pc().attr(8, 12), 0x0F);
    });
    s.pc().key('x');
    error_box("Invalid month");
}
