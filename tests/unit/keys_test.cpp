/*
 * Tests the key and mouse input layer against a headless Session that simulates the PC, checking
 * what key_read returns for typed, pushed, hot-key and mouse input. Keys pushed with key_push come
 * back before anything typed and skip hot-key dispatch. Typed keys and mouse keys are offered to
 * hot keys, whose handlers either swallow the key or supply a result code. hotkey_set replaces,
 * removes and reports failures; key_wait_char drops type-ahead, and the idle routine runs while
 * reads wait. The file-level counters persist across tests, so each test that reads one resets it
 * first.
 */
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <vector>

using textwin::headless::Session;

namespace {
int handler_calls = 0;
void count_handler() { ++handler_calls; }
// Adds 100 rather than 1 so a test can tell which of the two handlers ran.
void other_handler() { handler_calls += 100; }
int idle_calls = 0;
void count_idle() { ++idle_calls; }
}  // namespace

TEST(Keys, QueuedKeysComeFirstInOrderAndBypassHotKeys) {
    Session s;
    handler_calls = 0;
    hotkey_set(KEY_HOME, count_handler, 0);
    s.pc().key('x');
    // Pushed keys are returned ahead of the typed 'x' and never reach the KEY_HOME hot key, so
    // handler_calls stays 0.
    key_push(KEY_HOME);
    key_push_string(" ON");
    EXPECT_EQ(key_read(), KEY_HOME);
    // Each character from key_push_string comes back with its scan code in the high byte: ' '
    // gives 0x39 << 8 | 0x20 = 0x3920, matching key_scan_code(' ') in ScanCodes.
    EXPECT_EQ(key_read(), 0x3920);
    EXPECT_EQ(key_read(), 0x184F);
    EXPECT_EQ(key_read(), 0x314E);
    EXPECT_EQ(handler_calls, 0);
    EXPECT_EQ(key_read(), 'x');
}

TEST(Keys, HotKeyRunsAndTheReadWaitsForTheNextKey) {
    Session s;
    handler_calls = 0;
    hotkey_set(KEY_ALT_X, count_handler, 0);
    // With result 0 the hot key is swallowed and key_read keeps waiting until KEY_DOWN arrives.
    s.pc().keys({KEY_ALT_X, KEY_DOWN});
    EXPECT_EQ(key_read(), KEY_DOWN);
    EXPECT_EQ(handler_calls, 1);
}

TEST(Keys, HotKeyResultCodeIsReturned) {
    Session s;
    hotkey_set(KEY_ALT_X, count_handler, KEY_ESC);
    s.pc().key(KEY_ALT_X);
    EXPECT_EQ(key_read(), KEY_ESC);
}

TEST(Keys, HotKeyHandlerKeepsTheCursor) {
    Session s;
    hotkey_set(KEY_ALT_X, [] {
        scr_set_cursor(20, 20);
        scr_set_cursor_shape(0x30, 0);
    }, 0);
    scr_set_cursor(3, 4);
    scr_set_cursor_shape(6, 7);
    s.pc().keys({KEY_ALT_X, KEY_ENTER});
    EXPECT_EQ(key_read(), KEY_ENTER);
    // The cursor position and shape set inside the handler are put back once it returns.
    EXPECT_EQ(s.pc().cursor_row(), 3);
    EXPECT_EQ(s.pc().cursor_start(), 6);
}

TEST(Keys, HotKeyList) {
    Session s;
    handler_calls = 0;
    EXPECT_EQ(hotkey_set(KEY_ALT_X, count_handler, 0), 0);
    // Setting the same code again reuses its entry, so the list still holds one node carrying the
    // second handler.
    EXPECT_EQ(hotkey_set(KEY_ALT_X, other_handler, KEY_ENTER), 0);
    ASSERT_NE(hotkey_list, nullptr);
    EXPECT_EQ(hotkey_list->next, nullptr);
    EXPECT_EQ(hotkey_list->handler, other_handler);
    EXPECT_EQ(hotkey_list->result, 0);
    // Removing a code that was never set returns 2.
    EXPECT_EQ(hotkey_set(static_cast<uint16_t>(0x3B00), nullptr, 0), 2);
    EXPECT_EQ(hotkey_set(KEY_HOME, count_handler, 0), 0);
    // A null handler removes KEY_ALT_X, leaving KEY_HOME as the only entry.
    EXPECT_EQ(hotkey_set(KEY_ALT_X, nullptr, 0), 0);
    EXPECT_EQ(hotkey_list->code, KEY_HOME);
    EXPECT_EQ(hotkey_list->next, nullptr);
    // With every allocation failing, hotkey_set and key_push both return 1 and nothing is queued.
    lx_alloc_fail_after(0);
    EXPECT_EQ(hotkey_set(KEY_END, count_handler, 0), 1);
    EXPECT_EQ(key_push(KEY_END), 1);
    lx_alloc_never_fail();
    EXPECT_EQ(key_queue, nullptr);
}

TEST(Keys, WaitCharDiscardsTypeAhead) {
    Session s;
    s.pc().typeahead('a').typeahead('b').typeahead('c');
    s.pc().key(KEY_UP);
    // The three type-ahead keys are dropped, and a non-character key such as KEY_UP yields 0.
    EXPECT_EQ(key_wait_char(), 0);
    s.pc().typeahead('a');
    s.pc().key('q');
    EXPECT_EQ(key_wait_char(), 'q');
}

TEST(Keys, IdleRoutineRunsWhileWaiting) {
    Session s;
    idle_calls = 0;
    key_idle_routine = count_idle;
    // Three timer ticks pass before the key, and the idle routine is called at least once for
    // each.
    s.pc().tick(3).key('k');
    EXPECT_EQ(key_read(), 'k');
    EXPECT_GE(idle_calls, 3);
}

TEST(Keys, ScanCodes) {
    EXPECT_EQ(key_scan_code('a'), 0x1E);
    EXPECT_EQ(key_scan_code(' '), 0x39);
    EXPECT_EQ(key_scan_code('O'), 0x18);
    EXPECT_EQ(key_scan_code('N'), 0x31);
    EXPECT_EQ(key_scan_code('F'), 0x21);
    EXPECT_EQ(key_scan_code(0x12), 0x13);
    EXPECT_EQ(key_scan_code(0x7F), 0x0E);
    // A code past the scan-code table gives 0.
    EXPECT_EQ(key_scan_code(200), 0);
}

TEST(Mouse, ModeNeedsADetectedMouse) {
    Session s;
    // Before detection a mode request is ignored.
    mouse_set_mode(3);
    EXPECT_EQ(mouse_mode, 0);
    EXPECT_EQ(mouse_detect(), 0);
    s.pc().mouse_installed = true;
    EXPECT_EQ(mouse_detect(), 0xFFFF);
    EXPECT_EQ(mouse_mode, MOUSE_KEYS);
    // A mode above 3 is clamped to 3, and after -1 the mode reads 0 and a later request for 3
    // leaves it there.
    mouse_set_mode(7);
    EXPECT_EQ(mouse_mode, 3);
    mouse_set_mode(-1);
    EXPECT_EQ(mouse_mode, 0);
    mouse_set_mode(3);
    EXPECT_EQ(mouse_mode, 0);
}

TEST(Mouse, ButtonsAndMovesBecomeKeys) {
    struct Case {
        int kind;  // 0 left click, 1 right click, 2 move
        int row, col;
        uint16_t key;
    };
    // A left click gives KEY_ENTER and a right click KEY_ESC; a move away from row 12, column 40
    // gives a direction, so row 10 is up, row 14 down, column 36 left and column 44 right.
    const Case cases[] = {
        {0, 12, 40, KEY_ENTER}, {1, 12, 40, KEY_ESC}, {2, 10, 60, KEY_UP},   {2, 14, 10, KEY_DOWN},
        {2, 11, 36, KEY_LEFT},  {2, 13, 44, KEY_RIGHT},
    };
    for (const Case &c : cases) {
        // A fresh Session per case keeps pointer position and mouse mode from carrying over.
        Session s;
        s.pc().mouse_installed = true;
        mouse_detect();
        mouse_set_mode(3);
        if (c.kind == 2) s.pc().mouse_move(c.row, c.col);
        else s.pc().mouse_click(c.kind, c.row, c.col);
        EXPECT_EQ(key_read(), c.key) << c.kind << " " << c.row << "," << c.col;
    }
}

// Keys made from the mouse go through the hot-key dispatch as keyboard keys
// do; a movement used up by a hot key counts once.
TEST(Mouse, MouseKeysAreOfferedToTheHotKeys) {
    {
        Session s;
        s.pc().mouse_installed = true;
        mouse_detect();
        mouse_set_mode(3);
        handler_calls = 0;
        hotkey_set(KEY_UP, count_handler, 0);
        // The move becomes KEY_UP, which the hot key swallows, so the read returns 'z' and the
        // handler runs once.
        s.pc().mouse_move(10, 60).key('z');
        EXPECT_EQ(key_read(), 'z');
        EXPECT_EQ(handler_calls, 1);
    }
    {
        Session s;
        s.pc().mouse_installed = true;
        mouse_detect();
        mouse_set_mode(1);
        handler_calls = 0;
        hotkey_set(KEY_ENTER, count_handler, KEY_ESC);
        s.pc().mouse_click(0, 12, 40);
        EXPECT_EQ(key_read(), KEY_ESC);
        EXPECT_EQ(handler_calls, 1);
    }
}

TEST(Mouse, PointerInsideTheCentreGivesNothing) {
    Session s;
    s.pc().mouse_installed = true;
    mouse_detect();
    mouse_set_mode(3);
    // Row 13, column 43 is still near enough to row 12, column 40 that no key is produced, so the
    // read returns 'z'.
    s.pc().mouse_move(13, 43).tick().key('z');
    EXPECT_EQ(key_read(), 'z');
}
