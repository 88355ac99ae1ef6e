/*
 * Tests reader_main on the headless PC: the start screen, menus, documentation pages, quit
 * question, monochrome and tall screens, clock, mouse, allocation failures and cursor restoration.
 * SetUp sets the clock to 2:05 PM. bar_row finds a menu's highlighted row by scanning one column
 * for the bar attribute. Tests queue keys, check the screen through pc.call, and then run the
 * program. Several compare the screen dump from before the run with the one after it to show that
 * the DOS screen returns.
 */
#include "program_fixture.h"
#include "reader.h"
#include "textwin_alloc.h"

#include <functional>

namespace {

class Lxread : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        pc.set_time(14, 5);
    }
    int run() { return session.run(reader_main); }
    // Row of the highlighted item in a menu whose bar starts at column c.
    int bar_row(int first_row, int rows, int col, uint8_t bar_attr) const {
        for (int r = first_row; r < first_row + rows; ++r)
            if (pc.attr(r, col) == bar_attr) return r;
        return -1;
    }
};

}  // namespace

TEST_F(Lxread, StartScreenAndExitRestoresTheDosScreen) {
    // The text, cursor position and cursor shape set here stand for the DOS screen before the
    // program. They are captured in dos and must all be back after Exit to DOS.
    scr_put_string(3, 0, 0x07, "C:\\> lxread");
    scr_set_cursor(4, 0);
    scr_set_cursor_shape(6, 7);
    const std::string dos = pc.dump();
    pc.call([this] {
        EXPECT_EQ(pc.attr(0, 0), 0x3B);
        EXPECT_EQ(pc.text(24, 20, 41), "Lettrix v1.0 Documentation & Registration");
        EXPECT_EQ(pc.text(24, 67, 12), "(Alt_X)=Quit");
        EXPECT_EQ(pc.attr(24, 67), 0x1B);
        EXPECT_EQ(pc.text(24, 1, 8), "2:05 PM ");
        EXPECT_EQ(pc.text(2, 27, 24), "Lettrix's Documentation.");
        EXPECT_EQ(pc.text(4, 23, 32), "Copyright (c) 1991 Lexicon Works");
        EXPECT_EQ(pc.attr(2, 27), 0x4F);
        EXPECT_EQ(pc.attr(6, 22), 0x07) << "title box shadow";
        EXPECT_EQ(pc.text(9, 33, 13), "[ MAIN MENU ]");
        EXPECT_EQ(pc.attr(9, 33), 0x1E);
        EXPECT_EQ(bar_row(10, 5, 27, 0x74), 13) << "Exit to DOS starts highlighted";
        EXPECT_EQ(pc.text(13, 33, 11), "Exit to DOS");
        EXPECT_EQ(pc.attr(11, 33), 0x1A) << "hot letter D";
        EXPECT_FALSE(pc.cursor_visible());
        expect_golden("lxread_start");
    });
    // Enter chooses the highlighted Exit to DOS, which ends the program with 0.
    pc.key(KEY_ENTER);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(pc.dump(), dos);
    EXPECT_EQ(pc.cursor_row(), 4);
    EXPECT_EQ(pc.cursor_col(), 0);
    EXPECT_TRUE(pc.cursor_visible());
    EXPECT_EQ(pc.cursor_start(), 6);
}

TEST_F(Lxread, EscOnTheMainMenuEndsWithoutAQuestion) {
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxread, DocumentationMenuAndAPage) {
    pc.type("d");
    pc.call([this] {
        EXPECT_EQ(pc.text(11, 21, 22), "[ Documentation Menu ]");
        EXPECT_EQ(bar_row(12, 7, 20, 0x79), 17) << "Notes starts highlighted";
        EXPECT_EQ(pc.attr(13, 26), 0x5A) << "hot letter I";
    });
    pc.type("i");
    pc.call([this] {
        EXPECT_EQ(pc.text(3, 59, 16), "[ Introduction ]");
        EXPECT_EQ(pc.attr(3, 59), 0x79);
        EXPECT_EQ(pc.text(4, 3, 23), " Hardware requirement. ");
        EXPECT_EQ(pc.text(21, 34, 11), "Press a key");
        EXPECT_EQ(pc.attr(21, 34), 0x79);
        EXPECT_EQ(pc.attr(23, 4), 0x07) << "page shadow";
        EXPECT_EQ(pc.text(24, 1, 7), "2:05 PM") << "the clock runs under the page";
        expect_golden("lxread_introduction_1");
    });
    // A key queued with typeahead is already waiting when the Press a key prompt appears; it is
    // discarded, so only 'x' turns the page.
    pc.typeahead('z');  // typed before the prompt: thrown away
    pc.key('x');
    pc.call([this] {
        EXPECT_EQ(pc.text(4, 3, 13), " Installation");
        expect_golden("lxread_introduction_2");
    });
    pc.key('x');
    pc.call([this] {
        // After the last page the documentation menu comes back with the bar on the page just
        // read, but reopening it from the main menu starts again on Notes.
        EXPECT_EQ(bar_row(12, 7, 20, 0x79), 13) << "Introduction highlighted after the page";
        EXPECT_EQ(pc.ch(4, 3), ' ');
    });
    pc.key(KEY_ESC);
    pc.call([this] { EXPECT_EQ(bar_row(10, 5, 27, 0x74), 11) << "Documentation highlighted"; });
    pc.type("d");
    pc.call([this] { EXPECT_EQ(bar_row(12, 7, 20, 0x79), 17) << "Notes again"; });
    pc.key(KEY_ESC).key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxread, EscAtPressAKeyAsksAndNoGoesOn) {
    // "dn" opens Notes. Esc at its Press a key prompt asks the quit question rather than leaving
    // the page, and n returns to the same page.
    pc.type("dn");
    pc.key(KEY_ESC);
    pc.call([this] { EXPECT_EQ(pc.text(11, 26, 30), " Quit LXREAD, are you sure? Y "); });
    pc.type("n");
    pc.call([this] { EXPECT_EQ(pc.text(4, 3, 16), " Please compare "); });
    pc.key(KEY_ALT_X).type("n");
    pc.call([this] { EXPECT_EQ(pc.text(21, 34, 11), "Press a key"); });
    pc.key('x');
    pc.key(KEY_ESC).key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxread, AltXQuestion) {
    pc.key(KEY_ALT_X);
    pc.call([this] {
        EXPECT_EQ(pc.attr(10, 26), 0x6F);
        EXPECT_EQ(pc.attr(11, 54), 0x6E);
        EXPECT_TRUE(pc.cursor_visible());
    });
    pc.key(KEY_ALT_X);  // nothing: the question is already open
    pc.type("n");
    pc.call([this] {
        EXPECT_EQ(pc.row_text(11).find("Quit"), std::string::npos);
        EXPECT_EQ(bar_row(10, 5, 27, 0x74), 13);
        EXPECT_FALSE(pc.cursor_visible());
    });
    pc.key(KEY_ALT_X).key(KEY_ESC);  // Esc is a no
    pc.key(KEY_ALT_X).key(KEY_ENTER);  // Enter is the default yes
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxread, MonochromeScreen) {
    // With display_code 7 the program draws in the attributes checked here, and the menu bar is
    // the reverse of the text attribute it maps to.
    pc.answers().display_code = 7;
    pc.call([this] {
        EXPECT_EQ(pc.attr(0, 0), 0x70);
        EXPECT_EQ(pc.attr(24, 30), 0x0F);
        EXPECT_EQ(pc.attr(2, 21), 0x0F);
        EXPECT_EQ(pc.attr(13, 30), 0x70) << "the bar is the reverse of the mapped text";
        expect_golden("lxread_monochrome");
    });
    pc.type("dn");
    pc.call([this] { EXPECT_EQ(pc.attr(10, 10), 0x70); });
    pc.key('x').key('x').key(KEY_ESC).key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST(LxreadTall, A43RowScreenKeepsTheRowsBelowAndRestoresThem) {
    // The 43-row session leaves row 40 untouched by the layout, so its text survives the run and
    // the dump after exit equals the one before.
    textwin::headless::Session s(43, 80);
    scr_put_string(40, 0, 0x07, "below the layout");
    const std::string dos = s.pc().dump();
    s.pc().call([&] {
        EXPECT_EQ(video.rows, 43);
        EXPECT_EQ(s.pc().text(40, 0, 16), "below the layout");
    });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(s.run(reader_main), 0);
    EXPECT_EQ(s.pc().dump(), dos);
}

TEST_F(Lxread, ClockFollowsTheTimeAndClearsItsEighthCell) {
    // Each tick is 60 seconds, so two ticks from 12:58:30 reach 1:00:30. The seven-cell "1:00 PM"
    // must blank the eighth cell left from "12:58 PM".
    pc.tick_seconds = 60;
    pc.set_time(12, 58, 30);
    pc.call([this] { EXPECT_EQ(pc.text(24, 1, 8), "12:58 PM"); });
    pc.tick(2);
    pc.call([this] { EXPECT_EQ(pc.text(24, 1, 8), "1:00 PM "); });
    pc.key(KEY_ESC);
    EXPECT_EQ(run(), 0);
}

TEST_F(Lxread, MouseMovesTheBarAndClicks) {
    // The click at row 11 selects Documentation, and each right-button click backs out one menu
    // level, ending the program.
    pc.mouse_installed = true;
    pc.mouse_click(0, 11, 40);  // Documentation
    pc.call([this] { EXPECT_EQ(pc.text(11, 21, 22), "[ Documentation Menu ]"); });
    pc.mouse_click(1, 0, 0);  // the right button leaves it
    pc.mouse_click(1, 0, 0);  // and the main menu
    EXPECT_EQ(run(), 0);
}

// Wherever the heap runs out between start and the main menu, the program
// ends with the allocation error and exit code 1, not as if Esc was pressed.
TEST_F(Lxread, EveryAllocationFailureAtStartEndsWithTheMessage) {
    // n is the number of allocations allowed to succeed before one fails. The loop ends when the
    // queued Esc was consumed, which only the main menu does, and that run must return 0.
    long n = 0;
    for (;; ++n) {
        ASSERT_LT(n, 1000) << "the main menu never came";
        textwin::headless::Session fresh;
        textwin::headless::HeadlessPc &p = fresh.pc();
        p.key(KEY_ESC);
        lx_alloc_fail_after(n);
        const int code = fresh.run(reader_main);
        lx_alloc_never_fail();
        // The end of the process would release the screen copy.
        lx_free(reader_saved_screen);
        reader_saved_screen = nullptr;
        if (p.script_left() == 0) {
            EXPECT_EQ(code, 0) << "Esc at the main menu";
            break;
        }
        SCOPED_TRACE("the allocation after " + std::to_string(n) + " fails");
        EXPECT_EQ(code, 1);
        ASSERT_FALSE(p.output.empty());
        EXPECT_EQ(p.output.back(), "Memory allocation error");
    }
    EXPECT_GT(n, 8) << "the screen copy, the hot key, three windows, shadows and the menu allocate";
}

TEST_F(Lxread, NoMemoryForTheScreenCopy) {
    // The very first allocation, the screen copy, fails, so the program returns 1 with only the
    // error message and no window opened.
    lx_alloc_fail_after(0);
    EXPECT_EQ(run(), 1);
    lx_alloc_never_fail();
    ASSERT_EQ(pc.output.size(), 1u);
    EXPECT_EQ(pc.output[0], "Memory allocation error");
    EXPECT_EQ(win_count, 0);
}

// Every way out gives back the cursor shape found at start, also after the
// order form has set its own shapes.
TEST(LxreadCursor, EveryWayOutGivesBackTheCursorShapeFoundAtStart) {
    // Pairs a description, used in failure messages, with the keys that leave the program along
    // one path.
    struct Way {
        const char *name;
        std::function<void(textwin::headless::HeadlessPc &)> keys;
    };
    const Way ways[] = {
        {"Esc on the main menu", [](auto &pc) { pc.key(KEY_ESC); }},
        {"Exit to DOS", [](auto &pc) { pc.type("e"); }},
        {"Alt-X, yes", [](auto &pc) { pc.key(KEY_ALT_X).type("y"); }},
        {"order form, then Esc", [](auto &pc) { pc.type("r").key(KEY_ESC).type("n").key(KEY_ESC); }},
        {"order form with insert mode, then Exit to DOS",
         [](auto &pc) { pc.type("r").key(KEY_INS).key(KEY_ESC).type("n").type("e"); }},
        {"Alt-X, yes, inside the order form", [](auto &pc) { pc.type("r").key(KEY_INS).key(KEY_ALT_X).type("y"); }},
        {"order form printed, then Esc",
         [](auto &pc) { pc.type("r").key(KEY_ESC).key(KEY_ENTER).key('p').key(KEY_ESC); }},
    };
    for (const Way &way : ways) {
        textwin::headless::Session session;
        textwin::headless::HeadlessPc &pc = session.pc();
        // Shape 3 to 13 is set before each run. Every path, including those through the order
        // form, which sets its own shapes, must end with start 3 and end 13.
        scr_set_cursor_shape(3, 13);
        way.keys(pc);
        EXPECT_EQ(session.run(reader_main), 0) << way.name;
        EXPECT_EQ(pc.cursor_start(), 3) << way.name;
        EXPECT_EQ(pc.cursor_end(), 13) << way.name;
    }
}
