/*
 * Tests for the menu routines, run on a headless PC. A menu is defined by menu_begin, then
 * menu_item calls, then menu_end; a pull-down is a nested begin/end pair placed after its item.
 * menu_run shows the tree, reads the keys and clicks queued on the session, and returns the chosen
 * item's tag, or -1 with last_error set. Checks passed to s.pc().call are queued with the keys and
 * see the screen as it stands after the keys before them. menu_root holds the defined tree, and
 * most tests expect it to be null once menu_run has returned.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <string>

using textwin::headless::Session;

namespace {

// Counts the calls of count_routine; each test that reads it sets it to zero first.
int routine_calls = 0;
void count_routine() { ++routine_calls; }

// A vertical menu of three items on rows 1-3, all with tag 1 unless told.
void three_item_menu(int flags_middle = 0, Routine routine = nullptr, int tags = 1) {
    // The box spans screen rows 9-15 and columns 26-52, so item row r shows on screen row 10 + r,
    // which is 11, 12 and 13 here. Any tags value other than 1 gives the distinct tags 10, 20 and
    // 30.
    menu_begin(9, 26, 15, 52, BOX_DOUBLE, 0x19, 0x19, nullptr);
    menu_item(1, 0, "Documentation", 'D', tags == 1 ? 1 : 10, 0, routine, 0, 0);
    menu_item(2, 0, "Registration", 'R', tags == 1 ? 1 : 20, flags_middle, routine, 0, 0);
    menu_item(3, 0, "Exit to DOS", 'E', tags == 1 ? 1 : 30, 0, routine, 0, 0);
    // Initial tag 1 and a 25-cell bar whose text starts 6 cells in. Items are drawn in 0x1B, hot
    // letters in 0x1A and the bar in 0x74.
    menu_end(1, MENU_VERTICAL, 25, 6, 0x1B, 0x1A, 0x00, 0x74);
}

int highlighted_row(const textwin::headless::HeadlessPc &pc) {
    // Column 30 lies inside the bar, which covers columns 27-51, so the row carrying 0x74 there is
    // the bar's row. The result is the item row, or -1 when no row has that attribute.
    for (int r = 10; r <= 14; ++r)
        if (pc.attr(r, 30) == 0x74) return r - 10;
    return -1;
}

}  // namespace

// A second menu_begin before any item, and menu_end on a menu with no items, are order errors.
// menu_run refuses to start while a begun menu lacks its menu_end.
TEST(MenuDefinition, OrderErrors) {
    Session s;
    EXPECT_EQ(menu_item(0, 0, "x", 'x', 1, 0, nullptr, 0, 0), ERR_NO_MENU_BEGUN);
    EXPECT_EQ(menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 7, 7), ERR_MENU_ORDER);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_NO_MENU);
    EXPECT_EQ(menu_begin(0, 0, 5, 20, BOX_SINGLE, 7, 7, nullptr), ERR_OK);
    EXPECT_EQ(menu_begin(0, 0, 5, 20, BOX_SINGLE, 7, 7, nullptr), ERR_MENU_ORDER);
    EXPECT_EQ(menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 7, 7), ERR_MENU_ORDER);
    menu_item(0, 0, "x", 'x', 1, 0, nullptr, 0, 0);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_MENU_UNFINISHED);
    EXPECT_EQ(menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 7, 7), ERR_OK);
}

// Every item has tag 1 and the initial tag is 1, so the bar starts on Exit to DOS, the item
// defined last. That is screen row 13, and cells 27-51 all carry 0x74.
TEST(MenuRun, StartsOnTheLastDefinedItemOfEqualTagsAndDrawsTheBar) {
    Session s;
    three_item_menu();
    s.pc().call([&] {
        EXPECT_EQ(s.pc().text(13, 27, 25), "      Exit to DOS        ");
        for (int c = 27; c <= 51; ++c) EXPECT_EQ(s.pc().attr(13, c), 0x74);
        EXPECT_EQ(s.pc().attr(11, 33), 0x1A);  // the hot letter
        EXPECT_EQ(s.pc().attr(11, 34), 0x1B);
    });
    s.pc().key(KEY_ENTER);
    EXPECT_EQ(menu_run(), 1);
    EXPECT_EQ(last_error, ERR_OK);
}

// The initial tag names the item defined last with it; when that one is
// disabled the menu starts on its first selectable item, not on another
// item with the same tag.
TEST(MenuRun, InitialTagOfADisabledItemStartsOnTheFirstSelectable) {
    Session s;
    menu_begin(9, 26, 15, 52, BOX_DOUBLE, 0x19, 0x19, nullptr);
    menu_item(1, 0, "Documentation", 'D', 1, ITEM_DISABLED, nullptr, 0, 0);
    menu_item(2, 0, "Registration", 'R', 1, 0, nullptr, 0, 0);
    menu_item(3, 0, "Order", 'O', 2, 0, nullptr, 0, 0);
    menu_item(4, 0, "Exit to DOS", 'E', 1, ITEM_DISABLED, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 25, 6, 0x1B, 0x1A, 0x00, 0x74);
    s.pc().call([&] { EXPECT_EQ(highlighted_row(s.pc()), 2) << "Registration: the first item is disabled too"; });
    s.pc().key(KEY_ENTER);
    EXPECT_EQ(menu_run(), 1);

    // Here the last tag-1 item is disabled but the first is not, so the run starts on
    // Documentation rather than on Registration, the other tag-1 item.
    menu_begin(9, 26, 15, 52, BOX_DOUBLE, 0x19, 0x19, nullptr);
    menu_item(1, 0, "Documentation", 'D', 1, 0, nullptr, 0, 0);
    menu_item(2, 0, "Registration", 'R', 1, 0, nullptr, 0, 0);
    menu_item(3, 0, "Exit to DOS", 'E', 1, ITEM_DISABLED, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 25, 6, 0x1B, 0x1A, 0x00, 0x74);
    s.pc().call([&] { EXPECT_EQ(highlighted_row(s.pc()), 1) << "the first item, not Registration"; });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(menu_run(), -1);
}

TEST(MenuRun, MovesWrapAndSkipDisabledItems) {
    Session s;
    // The middle item is disabled. The run starts on Exit (row 3). Down wraps to 1, Down skips 2
    // to reach 3, Up skips back to 1, End gives 3 and Home gives 1.
    three_item_menu(ITEM_DISABLED);
    std::vector<int> rows;
    for (uint16_t key : {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_END, KEY_HOME}) {
        s.pc().key(key);
        s.pc().call([&] { rows.push_back(highlighted_row(s.pc())); });
    }
    s.pc().key(KEY_ESC);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_ESCAPE);
    EXPECT_EQ(rows, (std::vector<int>{1, 3, 1, 3, 1}));
}

TEST(MenuRun, HotLettersChooseInEitherCase) {
    Session s;
    // With tags 10, 20 and 30, lower-case r picks Registration. The menu is defined again because
    // a finished run leaves no tree. q matches no hot letter and is passed over before D picks
    // Documentation.
    three_item_menu(0, nullptr, 3);
    s.pc().type("r");
    EXPECT_EQ(menu_run(), 20);
    three_item_menu(0, nullptr, 3);
    s.pc().type("qD");
    EXPECT_EQ(menu_run(), 10);
}

TEST(MenuRun, SelectRoutineKeepsTheMenuOpenAndTheScreenComesBack) {
    Session s;
    // The first Enter runs the routine on Exit and leaves the menu open; Up and Enter run it again
    // on Registration, and Esc ends the run. The screen then matches the dump taken before the
    // menu. The tree is gone, so a second run fails with ERR_NO_MENU.
    const std::string before = s.pc().dump();
    routine_calls = 0;
    three_item_menu(0, count_routine);
    s.pc().keys({KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_ESCAPE);
    EXPECT_EQ(routine_calls, 2);
    EXPECT_EQ(s.pc().dump(), before);
    EXPECT_EQ(menu_root, nullptr);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_NO_MENU);
}

TEST(MenuRun, BarWidthIsCutToTheInterior) {
    Session s;
    // Columns 0-10 leave an interior of 9 cells, so the requested bar of 40 is cut to 9, and One,
    // indented 2, fills it.
    menu_begin(0, 0, 4, 10, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 0, "One", 'O', 1, 0, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 40, 2, 7, 7, 0, 0x70);
    EXPECT_EQ(menu_root->bar_width, 9);
    s.pc().call([&] { EXPECT_EQ(s.pc().text(1, 1, 9), "  One    "); });
    s.pc().key(KEY_ESC);
    menu_run();
}

TEST(MenuRun, NoSelectableItem) {
    Session s;
    menu_begin(0, 0, 4, 10, BOX_SINGLE, 7, 7, nullptr);
    // With its only item disabled, the run fails with ERR_NO_SELECTABLE, leaves no window open and
    // discards the tree.
    menu_item(0, 0, "One", 'O', 1, ITEM_DISABLED, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_NO_SELECTABLE);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(menu_root, nullptr);
}

TEST(MenuRun, WindowThatCannotOpenKeepsTheTree) {
    Session s;
    // Box style 9 is refused when the window opens (ERR_BAD_BOX), and the tree stays defined.
    menu_begin(0, 0, 4, 10, 9, 7, 7, nullptr);
    menu_item(0, 0, "One", 'O', 1, 0, nullptr, 0, 0);
    menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_BAD_BOX);
    EXPECT_NE(menu_root, nullptr);
}

namespace {
// A bar of two pull-downs: File (Open, Save) and Edit (Cut).
void bar_with_pulldowns() {
    // Each ITEM_PULLDOWN item is followed by a nested menu_begin/menu_end that defines its
    // drop-down. The bar's own menu_end comes last, with initial tag 100 (File). The bar items sit
    // on the bar's interior row at screen columns 2 and 11.
    menu_begin(0, 0, 2, 40, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 1, "File", 'F', 100, ITEM_PULLDOWN, nullptr, 0, 0);
    menu_begin(2, 1, 5, 12, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 0, "Open", 'O', 11, 0, nullptr, 0, 0);
    menu_item(1, 0, "Save", 'S', 12, 0, nullptr, 0, 0);
    menu_end(11, MENU_PULLDOWN | MENU_VERTICAL, 10, 0, 7, 0x0F, 0, 0x70);
    menu_item(0, 10, "Edit", 'E', 200, ITEM_PULLDOWN, nullptr, 0, 0);
    menu_begin(2, 10, 4, 20, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 0, "Cut", 'C', 21, 0, nullptr, 0, 0);
    menu_end(21, MENU_PULLDOWN | MENU_VERTICAL, 9, 0, 7, 0x0F, 0, 0x70);
    menu_end(100, MENU_HORIZONTAL, 0, 0, 7, 0x0F, 0, 0x70);
}
}  // namespace

TEST(MenuPulldown, RightMovesAlongTheBarAndDropsTheNext) {
    Session s;
    bar_with_pulldowns();
    s.pc().key(KEY_DOWN);  // drops File
    // File's box starts at row 2, column 1, so Open lands on screen row 3, column 2.
    s.pc().call([&] { EXPECT_EQ(s.pc().text(3, 2, 4), "Open"); });
    s.pc().key(KEY_RIGHT);  // closes File, drops Edit
    s.pc().call([&] { EXPECT_EQ(s.pc().text(3, 11, 3), "Cut"); });
    s.pc().key(KEY_ENTER);  // Cut: the sub-menu's tag is not passed up, the bar stays
    s.pc().key(KEY_ESC);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_ESCAPE);
    // Ending the bar leaves none of the windows the pull-downs opened.
    EXPECT_EQ(win_count, 0);
}

TEST(MenuPulldown, ClickOnAnotherBarItemSwitches) {
    Session s;
    s.pc().mouse_installed = true;
    mouse_detect();
    mouse_set_mode(3);
    bar_with_pulldowns();
    s.pc().key(KEY_DOWN);
    // mouse_click takes the button, then the row and column. Row 1, column 11 is Edit's first cell
    // on the bar.
    s.pc().mouse_click(0, 1, 11);  // "Edit" on the bar
    s.pc().call([&] { EXPECT_EQ(s.pc().text(3, 11, 3), "Cut"); });
    s.pc().mouse_click(0, 20, 70);  // outside every item: nothing
    s.pc().mouse_click(1, 20, 70);  // the right button: Esc for the pull-down
    s.pc().mouse_click(1, 20, 70);  // and for the bar
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(last_error, ERR_ESCAPE);
}

TEST(MenuMouse, ClickChoosesAnItem) {
    Session s;
    s.pc().mouse_installed = true;
    mouse_detect();
    mouse_set_mode(3);
    three_item_menu(0, nullptr, 3);
    s.pc().mouse_click(0, 12, 40);  // Registration: item row 2 below the border on row 9
    // A left click chooses the item at once, so Registration's tag 20 is returned with no Enter.
    EXPECT_EQ(menu_run(), 20);
}

TEST(MenuHotKey, ItemHotKeyRunsItsRoutineFromTheKeyReader) {
    Session s;
    routine_calls = 0;
    menu_begin(0, 0, 4, 20, BOX_SINGLE, 7, 7, nullptr);
    // 0x3B00 is Help's hot key. Read while the menu waits, it runs count_routine once without
    // choosing Help; Enter then chooses Quit, the item with the initial tag 2.
    menu_item(0, 0, "Help", 'H', 1, 0, count_routine, 0x3B00, 0);
    menu_item(1, 0, "Quit", 'Q', 2, 0, nullptr, 0, 0);
    menu_end(2, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    s.pc().keys({0x3B00, KEY_ENTER});
    EXPECT_EQ(menu_run(), 2);
    EXPECT_EQ(routine_calls, 1);
}

namespace {
int inner_result = 0;
// Builds and runs a complete menu of its own while the outer menu_run is still going, and stores
// its result.
void run_inner_menu() {
    menu_begin(5, 5, 8, 20, BOX_SINGLE, 7, 7, nullptr);
    menu_item(0, 0, "Inner", 'I', 5, 0, nullptr, 0, 0);
    menu_end(5, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    inner_result = menu_run();
}
}  // namespace

TEST(MenuNesting, ARoutineRunsATopLevelMenuOfItsOwn) {
    Session s;
    menu_begin(0, 0, 4, 20, BOX_SINGLE, 7, 7, nullptr);
    // The first Enter runs run_inner_menu, and the second chooses Inner (tag 5) inside it.
    // Afterwards menu_root points at the outer menu again, and Esc ends the outer run.
    menu_item(0, 0, "Open inner", 'O', 1, 0, run_inner_menu, 0, 0);
    menu_end(1, MENU_VERTICAL, 0, 0, 7, 7, 0, 0x70);
    Menu *outer = menu_root;
    s.pc().keys({KEY_ENTER, KEY_ENTER});
    s.pc().call([&] {
        EXPECT_EQ(menu_root, outer);
        EXPECT_EQ(inner_result, 5);
    });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(menu_run(), -1);
    EXPECT_EQ(menu_root, nullptr);
}
