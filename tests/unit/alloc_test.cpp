// Every allocation the library makes can fail: each operation then reports
// ERR_NO_MEMORY (or its own code), leaves its state as it was and leaks
// nothing.
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using textwin::headless::Session;

namespace {

// Runs the operation with the heap failing after each possible number of
// successes until it succeeds, checking every failure.
void for_every_failure_point(const std::function<void()> &prepare, const std::function<int()> &operation,
                             const std::function<void(long)> &check_failed, int failure_code = ERR_NO_MEMORY) {
    // Each round starts a fresh Session, runs prepare, records the screen and the live block
    // count, and lets `successes` allocations pass before the heap fails. The loop ends at the
    // first success. If 20 rounds never succeed, the test fails.
    for (long successes = 0; successes < 20; ++successes) {
        Session s;
        prepare();
        const std::string screen = s.pc().dump();
        const long blocks = lx_alloc_live_blocks();
        lx_alloc_fail_after(successes);
        const int result = operation();
        // The heap is restored before the checks, so check_failed and the Session teardown can
        // allocate.
        lx_alloc_never_fail();
        // Every smaller number of allowed allocations has already been checked as a failure.
        if (result == ERR_OK) return;  // enough memory from here on
        EXPECT_EQ(result, failure_code) << "after " << successes << " allocations";
        EXPECT_EQ(lx_alloc_live_blocks(), blocks) << "leaked after " << successes << " allocations";
        EXPECT_EQ(s.pc().dump(), screen) << "the screen changed after " << successes << " allocations";
        // The count is passed so a check can use it, though the checks here ignore it.
        check_failed(successes);
    }
    ADD_FAILURE() << "the operation never succeeded";
}

}  // namespace

TEST(NoMemory, WindowOpen) {
    for_every_failure_point([] {},
                            [] { return win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F) ? static_cast<int>(ERR_OK) : last_error; },
                            [](long) { EXPECT_EQ(win_count, 0); });
}

TEST(NoMemory, MenuDefinition) {
    for_every_failure_point([] {}, [] { return menu_begin(0, 0, 4, 20, BOX_SINGLE, 7, 7, nullptr); },
                            [](long) { EXPECT_EQ(menu_root, nullptr); });
    // menu_begin runs in prepare, so only menu_item's own allocations are made to fail.
    for_every_failure_point([] { menu_begin(0, 0, 4, 20, BOX_SINGLE, 7, 7, nullptr); },
                            [] { return menu_item(0, 0, "One", 'O', 1, 0, nullptr, 0, 0); },
                            [](long) { EXPECT_EQ(menu_root->items, nullptr); });
}

TEST(NoMemory, MenuRunCannotOpenItsWindow) {
    Session s;
    menu_begin(0, 0, 4, 20, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 0, "One", 'O', 1, 0, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    // Zero successes makes the very first allocation fail, which is the one for the menu's window.
    lx_alloc_fail_after(0);
    EXPECT_EQ(menu_run(), -1);
    lx_alloc_never_fail();
    EXPECT_EQ(last_error, ERR_NO_MEMORY);
    EXPECT_NE(menu_root, nullptr) << "the tree stays defined";
}

TEST(NoMemory, FormAndField) {
    // Static, so the capture-free lambdas can name the buffer.
    static char buffer[8];
    for_every_failure_point([] { win_open(0, 0, 10, 40, BOX_SINGLE, 7, 7); }, [] { return form_begin(0x35, 0x39); },
                            [](long) { EXPECT_EQ(win_active->form, nullptr); });
    for_every_failure_point(
        [] {
            win_open(0, 0, 10, 40, BOX_SINGLE, 7, 7);
            form_begin(0x35, 0x39);
        },
        [] { return field_define(0, 0, buffer, "XXXX", 0, KEEP_TEXT, nullptr, 0); },
        [](long) { EXPECT_EQ(win_active->form->fields, nullptr); });
}

TEST(NoMemory, ShadowAndTitle) {
    for_every_failure_point([] { win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F); },
                            [] { return win_shadow(0x07); },
                            [](long) { EXPECT_EQ(win_active->shadow_under, nullptr); });
    // A new Session, separate from those the loop created.
    Session s;
    win_open(2, 2, 10, 30, BOX_SINGLE, 0x1F, 0x1F);
    win_title("Old", TITLE_LEFT, 0x1F);
    lx_alloc_fail_after(0);
    EXPECT_EQ(win_title("New title", TITLE_LEFT, 0x1F), ERR_NO_MEMORY);
    lx_alloc_never_fail();
    // Row 2 is the window's top border. Columns 3 to 14 show plain line characters where the title
    // would stand.
    EXPECT_EQ(s.pc().text(2, 3, 12), "────────────") << "the border is redrawn, the new title not shown";
    EXPECT_STREQ(win_active->title, "Old");
}

TEST(NoMemory, QueueAndHotKeysReportOne) {
    Session s;
    // One allocation succeeds, so only the first key is queued. key_push_string returns how many
    // keys it queued.
    lx_alloc_fail_after(1);
    EXPECT_EQ(key_push_string("abc"), 1);
    lx_alloc_never_fail();
    ASSERT_NE(key_queue, nullptr);
    EXPECT_EQ(key_queue->next, nullptr) << "only the first key was queued";
    // The high byte is 0x1E and the low byte is 'a' (0x61).
    EXPECT_EQ(key_read(), 0x1E61);
}
