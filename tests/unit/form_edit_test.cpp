/*
 * Drives the form editor through a headless session. Each test opens a window, starts a form with
 * a normal and an active attribute, and defines fields over caller buffers. It then queues keys on
 * the emulated PC and calls form_read, which returns ERR_OK or ERR_ESCAPE. A check passed to
 * pc.call runs at its place among the queued keys, so it sees the cursor and screen as the keys
 * before it left them. Checks after form_read look at the buffers, the screen and the window's
 * form.
 */
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using textwin::headless::HeadlessPc;
using textwin::headless::Session;

namespace {

// Each test gets a fresh Session and three empty buffers; three_fields defines them as a, b, c,
// and Tab and typing move through them in that order.
struct FormFixture : testing::Test {
    Session s;
    HeadlessPc &pc = s.pc();
    char a[16] = "", b[16] = "", c[16] = "";

    // Fields: a at (0,0) 5 X, b at (0,10) 5 X, c at (2,0) 5 X.
    void three_fields(int keep = KEEP_TEXT) {
        // The window's interior starts at screen row 1, column 1, which is why expect_cursor adds
        // one to each coordinate.
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        // The first attribute is how fields look normally, as Esc leaves them; the second marks
        // the active field.
        form_begin(0x35, 0x39);
        // KEEP_TEXT keeps the buffer's text and pads it with blanks to the mask's five positions,
        // so a strcpy before three_fields sets a field's starting text.
        field_define(0, 0, a, "XXXXX", 0, keep, nullptr, 0);
        field_define(0, 10, b, "XXXXX", 0, keep, nullptr, 0);
        field_define(2, 0, c, "XXXXX", 0, keep, nullptr, 0);
    }
    // The cursor's window position, as the editor leaves it before a key.
    void expect_cursor(int row, int col, const char *why) {
        // Row and column are captured by value because the check runs later, when the editor
        // reaches it among the queued keys.
        pc.call([=, this] {
            EXPECT_EQ(pc.cursor_row(), row + 1) << why;
            EXPECT_EQ(pc.cursor_col(), col + 1) << why;
        });
    }
};

}  // namespace

TEST_F(FormFixture, TypingMovesOnAndStaysOnTheVeryLastPosition) {
    three_fields();
    pc.type("abcde");
    expect_cursor(0, 10, "a full field moves on to the next");
    // Five letters fill b and move on to c. Of klmnop, k to n fill positions 0 to 3 and o lands on
    // the last position; p overwrites o there, so c ends as klmnp.
    pc.type("fghij").type("klmnop");
    expect_cursor(2, 4, "the last position of the last field keeps the cursor");
    pc.key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "abcde");
    EXPECT_STREQ(b, "fghij");
    EXPECT_STREQ(c, "klmnp");
}

TEST_F(FormFixture, BackspaceAtTheFirstPosition) {
    strcpy(a, "ab");
    strcpy(b, "xy");
    three_fields();
    pc.key(KEY_BACKSPACE);  // first position of the first field: nothing
    expect_cursor(0, 0, "no move");
    // Backspace on b's first position only moves back into a, to column 2 just after its text, so
    // a keeps its padded ab.
    pc.key(KEY_TAB).key(KEY_BACKSPACE);
    expect_cursor(0, 2, "just after the previous field's text");
    pc.key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "ab   ");
}

TEST_F(FormFixture, BackspaceIntoAFullFieldRemovesItsLastCharacter) {
    strcpy(a, "abcde");
    three_fields();
    // With a full, the same Backspace removes a's last character.
    pc.key(KEY_TAB).key(KEY_BACKSPACE).key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "abcd ");
}

TEST_F(FormFixture, LeftAndRightWrapAroundTheForm) {
    three_fields();
    pc.key(KEY_LEFT);
    expect_cursor(2, 4, "left from the very first position");
    pc.key(KEY_RIGHT);
    expect_cursor(0, 0, "right from the very last position");
    pc.key(KEY_ESC);
    EXPECT_EQ(form_read(), ERR_ESCAPE);
}

TEST_F(FormFixture, UpAndDownFollowTheScreen) {
    three_fields();
    // Down goes to the next field lower on the screen, c on row 2, not to b beside a.
    pc.key(KEY_DOWN);
    expect_cursor(2, 0, "below");
    pc.key(KEY_DOWN);
    expect_cursor(0, 0, "below the lowest: the first field");
    pc.key(KEY_UP);
    expect_cursor(2, 4, "above the highest: the last field on its last position");
    pc.key(KEY_UP);
    // From c's column 4, Up lands on a, whose positions cover columns 0 to 4.
    expect_cursor(0, 4, "above, the column kept");
    pc.key(KEY_ESC);
    form_read();
}

TEST_F(FormFixture, EnterActsAsTabThenAccepts) {
    three_fields();
    // Enter on any field but the last moves on like Tab; on the last field it accepts the form.
    pc.type("a").key(KEY_ENTER);
    expect_cursor(0, 10, "Enter on the first field is Tab");
    pc.key(KEY_ENTER).key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "a    ");
}

// A national keyboard's letters arrive as code page 437 characters with scan
// code 0: a letter field takes them, shows them and stores them; a key with
// no character (Alt-Backspace, 0E00h) types nothing.
TEST_F(FormFixture, CodePageLettersAreTyped) {
    three_fields();
    // In code page 437, 0x0089 is ë and is taken. 0x0E00 and 0x1C00 have no character and type
    // nothing. In b, 0x81 and 0xE1 are letters, but the box-drawing 0xC4 is refused.
    pc.type("Zo").key(0x0089).key(0x0E00).key(0x1C00).key(KEY_TAB).key(0x0081).key(0x00E1).key(0x00C4);
    pc.key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "Zo\x89  ");
    EXPECT_STREQ(b, "\x81\xe1   ") << "box drawing is no letter";
    EXPECT_EQ(pc.text(1, 1, 3), "Zoë");
}

TEST_F(FormFixture, EscLeavesTheBuffersAndShowsThemNormal) {
    strcpy(a, "keep");
    three_fields();
    // Esc throws the typing away: the buffer keeps its padded start, the field is redrawn from it
    // in the normal attribute, and the window no longer holds a form.
    pc.type("zzzzz").key(KEY_ESC);
    EXPECT_EQ(form_read(), ERR_ESCAPE);
    EXPECT_STREQ(a, "keep ");
    EXPECT_EQ(pc.text(1, 1, 5), "keep ");
    EXPECT_EQ(pc.attr(1, 1), 0x35);
    EXPECT_EQ(win_active->form, nullptr);
}

TEST_F(FormFixture, EscDisabledDoesNothing) {
    three_fields();
    // With esc_enabled cleared, Esc does nothing and the form goes on to take the q.
    esc_enabled = 0;
    pc.key(KEY_ESC).type("q").key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "q    ");
}

TEST_F(FormFixture, InsertModeLosesTheLastCharacterOfAFullField) {
    strcpy(a, "abcde");
    three_fields();
    // Ins turns insert mode on, and the cursor's start line moves from 6 to 1. The X then pushes
    // abcde right, so the e falls off the end.
    pc.key(KEY_INS);
    pc.call([this] { EXPECT_EQ(pc.cursor_start(), 1); });
    pc.type("X").key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "Xabcd");
    EXPECT_EQ(pc.cursor_start(), 6) << "leaving the field switches insert mode off";
}

TEST_F(FormFixture, DeletingKeys) {
    struct Case {
        const char *text;
        std::vector<uint16_t> keys;
        const char *result;
    };
    const uint16_t right = KEY_RIGHT;
    // Del pulls the rest left over the character under the cursor, and Ctrl-U blanks from the
    // cursor to the end. Ctrl-T at the start removes a word and the blank after it. Ctrl-R
    // restores the text the field had on arrival, even after 0x1E61 (the a key) typed over it. In
    // overwrite mode Backspace blanks the character before the cursor; in insert mode it removes
    // that character and closes the gap.
    const std::vector<Case> cases = {
        {"abcde", {right, right, KEY_DEL}, "abde "},
        {"abcde", {right, right, KEY_CTRL_U}, "ab   "},
        {"ab cd", {KEY_CTRL_T}, "cd   "},
        {"abcde", {right, KEY_CTRL_R}, "abcde"},
        {"abcde", {right, 0x1E61, KEY_CTRL_R}, "abcde"},
        {"abcde", {right, right, right, KEY_BACKSPACE}, "ab de"},
        {"abcde", {KEY_INS, right, right, right, KEY_BACKSPACE}, "abde "},
    };
    for (const Case &c : cases) {
        Session s;
        char field[16];
        strcpy(field, c.text);
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 0, field, "XXXXX", 0, KEEP_TEXT, nullptr, 0);
        for (uint16_t k : c.keys) s.pc().key(k);
        s.pc().key(KEY_CTRL_ENTER);
        EXPECT_EQ(form_read(), ERR_OK);
        EXPECT_STREQ(field, c.result) << c.text;
    }
}

TEST(FormWords, DeleteWordLeftAndWordMoves) {
    struct Case {
        bool insert;
        const char *result;
        int cursor;
    };
    // The field holds abc def ghi plus a blank, and two Ctrl-Right reach the g at column 8.
    // Ctrl-Backspace then takes out def back to column 3. Overwrite mode leaves blanks there,
    // while insert mode removes columns 3 to 7 and closes up. In both modes, Ctrl-Left from column
    // 3 goes to column 0.
    for (const Case &c : {Case{false, "abc     ghi ", 3}, Case{true, "abcghi      ", 3}}) {
        Session s;
        char field[16] = "abc def ghi";
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 0, field, "XXXXXXXXXXXX", 0, KEEP_TEXT, nullptr, 0);
        if (c.insert) s.pc().key(KEY_INS);
        s.pc().keys({KEY_CTRL_RIGHT, KEY_CTRL_RIGHT, KEY_CTRL_BACKSPACE});
        s.pc().call([&] { EXPECT_EQ(s.pc().cursor_col(), 1 + c.cursor); });
        s.pc().keys({KEY_CTRL_LEFT});
        s.pc().call([&] { EXPECT_EQ(s.pc().cursor_col(), 1); });
        s.pc().key(KEY_CTRL_ENTER);
        EXPECT_EQ(form_read(), ERR_OK);
        EXPECT_STREQ(field, c.result) << (c.insert ? "insert" : "overwrite");
    }
}

TEST_F(FormFixture, ClearToTheEndOfTheForm) {
    strcpy(a, "abcde");
    strcpy(b, "fghij");
    strcpy(c, "klmno");
    three_fields();
    // Ctrl-Y at a's column 2 blanks from the cursor to the end of the form: the rest of a and
    // every later field.
    pc.keys({KEY_RIGHT, KEY_RIGHT, KEY_CTRL_Y, KEY_CTRL_ENTER});
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(a, "ab   ");
    EXPECT_STREQ(b, "     ");
    EXPECT_STREQ(c, "     ");
}

TEST_F(FormFixture, FieldJumps) {
    three_fields();
    // Ctrl-End and Ctrl-Home jump to the form's last and first positions. Shift-Tab from the first
    // field wraps to the last one. End in an empty field goes to its last position.
    pc.key(KEY_CTRL_END);
    expect_cursor(2, 4, "Ctrl-End");
    pc.key(KEY_CTRL_HOME);
    expect_cursor(0, 0, "Ctrl-Home");
    pc.key(KEY_SHIFT_TAB);
    expect_cursor(2, 0, "Shift-Tab from the first field");
    pc.key(KEY_END);
    expect_cursor(2, 4, "End of an empty field");
    pc.key(KEY_HOME);
    expect_cursor(2, 0, "Home");
    pc.key(KEY_ESC);
    form_read();
}

TEST(FormReplace, ArrivalPutsTheCursorAfterTheTextAndTheFirstKeyReplaces) {
    for (bool edit_first : {false, true}) {
        Session s;
        char first[8] = "", name[8] = "Bob";
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 0, first, "XXX", 0, KEEP_TEXT, nullptr, 0);
        field_define(1, 0, name, "XXXXX", 0, KEEP_REPLACE, nullptr, 0);
        // Arriving by Tab on a KEEP_REPLACE field puts the cursor after its text, column 3 for
        // Bob. A character typed first replaces the whole field. If another key such as Right
        // comes first, typing edits as usual, so the x lands at column 4.
        s.pc().key(KEY_TAB);
        s.pc().call([&] { EXPECT_EQ(s.pc().cursor_col(), 1 + 3); });
        if (edit_first) s.pc().key(KEY_RIGHT);
        s.pc().type("x").key(KEY_CTRL_ENTER);
        EXPECT_EQ(form_read(), ERR_OK);
        EXPECT_STREQ(name, edit_first ? "Bob x" : "x    ");
    }
}

TEST(FormNumeric, PeriodAlignsTheIntegerPart) {
    Session s;
    char amount[8] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, amount, "999.99", '9', KEEP_CLEAR, nullptr, 0);
    // A period right-aligns the digits typed so far in the three integer positions and fills the
    // decimals with zeros. The cursor moves to the first decimal, window column 4, where the 5
    // then overwrites a zero. The buffer holds the five digit positions without the point.
    s.pc().type("12").key(KEY_PERIOD);
    s.pc().call([&] {
        EXPECT_EQ(s.pc().text(1, 1, 6), " 12.00");
        EXPECT_EQ(s.pc().cursor_col(), 1 + 4);
    });
    s.pc().type("5").key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(amount, " 1250");
}

TEST(FormNumeric, EnterInTheMiddleBlanksFromTheCursor) {
    Session s;
    char quantity[8] = "  12";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, quantity, "9999", '9', KEEP_TEXT, nullptr, 0);
    // The cursor arrives on position 0, a blank of the right-aligned 12, and typing 5 there gives
    // 5, blank, 12. Enter blanks from the cursor on, leaving only the 5, which is stored
    // right-aligned.
    s.pc().type("5").key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(quantity, "   5");
}

TEST(FormNumeric, PeriodInAOneFieldFormWithoutPointEnds) {
    Session s;
    char quantity[8] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, quantity, "9999", '9', KEEP_CLEAR, nullptr, 0);
    s.pc().type("7").key(KEY_PAD_PERIOD).key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(quantity, "   7");
}

// A number typed into an empty numeric field is that number however the
// field is left; an existing number keeps its other digits when one is
// changed.
TEST(FormNumeric, TypedNumberSurvivesEveryWayOut) {
    struct Case {
        const char *mask;
        const char *start;  // the caller's buffer (kept)
        std::vector<uint16_t> keys;
        const char *stored;
    };
    // Digit-row key codes: the low byte is the ASCII digit and the high byte its scan code.
    const uint16_t two = 0x0332, one = 0x0231, five = 0x0635, seven = 0x0837;
    // Every way out stores the typed digits right-aligned. Under a point, a typed 1 is the integer
    // part, so it becomes 1.00 and is stored as 100. An existing number keeps its untouched
    // digits, as in 12 becoming 52 when its first digit is changed.
    const std::vector<Case> cases = {
        {"9999", "", {two, KEY_TAB}, "   2"},
        {"9999", "", {one, two, KEY_TAB}, "  12"},
        {"9999", "", {two, KEY_DOWN}, "   2"},
        {"9999", "", {two, KEY_SHIFT_TAB}, "   2"},
        {"9999", "", {two, KEY_CTRL_ENTER}, "   2"},
        {"9999", "", {two, KEY_ENTER}, "   2"},
        {"9999", "", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, seven, KEY_TAB}, "   7"},
        {"9999", "", {KEY_INS, two, KEY_TAB}, "   2"},
        {"9999", "  12", {KEY_RIGHT, KEY_RIGHT, five, KEY_TAB}, "  52"},
        {"9999", "  10", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, seven, KEY_TAB}, "  17"},
        {"999.99", "", {one, KEY_TAB}, "  100"},
        {"999.99", "", {one, two, KEY_PERIOD, five, KEY_TAB}, " 1250"},
        {"999.99", "  050", {one, KEY_TAB}, "  150"},
    };
    for (const Case &c : cases) {
        Session s;
        // The second field gives every way out another field to go to.
        char number[8], other[4] = "";
        strcpy(number, c.start);
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 0, number, c.mask, '9', KEEP_TEXT, nullptr, 0);
        field_define(1, 0, other, "XXX", 0, KEEP_TEXT, nullptr, 0);
        for (uint16_t k : c.keys) s.pc().key(k);
        // Scripts already ending in Ctrl-Enter get no second one, so each case accepts the form
        // once.
        if (c.keys.back() != KEY_CTRL_ENTER) s.pc().key(KEY_CTRL_ENTER);
        EXPECT_EQ(form_read(), ERR_OK) << c.mask << " '" << c.start << "'";
        EXPECT_STREQ(number, c.stored) << c.mask << " '" << c.start << "', key " << std::hex << c.keys.back();
    }
}

TEST(FormNumeric, ThePlaceholderZeroGoesWhenTypingBegins) {
    Session s;
    char quantity[8] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, quantity, "9999", '9', KEEP_CLEAR, nullptr, 0);
    // An empty numeric field shows a right-aligned 0. The first digit clears it, and while the
    // field is edited the digits show left-aligned as typed. Esc redraws the field from the empty
    // buffer.
    EXPECT_EQ(s.pc().text(1, 1, 4), "   0");
    s.pc().type("2");
    s.pc().call([&] { EXPECT_EQ(s.pc().text(1, 1, 4), "2   ") << "the field shows what was typed"; });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(form_read(), ERR_ESCAPE);
    EXPECT_EQ(s.pc().text(1, 1, 4), "   0");
}

namespace {
int validate_calls = 0;
// Counts its calls and always answers 3. As the test below shows, a nonzero answer keeps the user
// on the field, with the cursor on that position counted from 1.
int reject_at_three(char *) {
    ++validate_calls;
    return 3;
}
// Counts its calls and answers 0, which accepts the field.
int count_validate(char *) {
    ++validate_calls;
    return 0;
}
}  // namespace

TEST(FormCheck, ValidationRoutineKeepsTheUserAtItsPosition) {
    Session s;
    char code[8] = "123456", other[4] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, code, "######", 0, KEEP_TEXT, reject_at_three, 0);
    field_define(1, 0, other, "XXX", 0, KEEP_TEXT, nullptr, 0);
    validate_calls = 0;
    s.pc().key(KEY_TAB);
    s.pc().call([&] {
        EXPECT_EQ(s.pc().cursor_row(), 1);
        // Screen row 1 and column 3 are the field's row 0 and its third position, the one the
        // routine named.
        EXPECT_EQ(s.pc().cursor_col(), 1 + 2);
        EXPECT_EQ(validate_calls, 1);
    });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(form_read(), ERR_ESCAPE);
}

TEST(FormCheck, BlankFieldsPassAndStillGetTheirRoutine) {
    Session s;
    char date[11] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, date, "<01>#'/'<0123>#'/'<89>#", 0, KEEP_TEXT, count_validate, 0);
    validate_calls = 0;
    // An all-blank date passes the mask check, unlike the partly blank one below, but its routine
    // is still called once.
    s.pc().key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_EQ(validate_calls, 1);
}

TEST(FormCheck, FirstFailingPositionPlacesTheCursor) {
    struct Case {
        const char *mask;
        int type;
        const char *text;
        int column;  // of the failing position, from the field's first column
    };
    // A letter at column 6 comes after the parenthesis, three digits, a parenthesis and a blank.
    // The date fails at its blank second position. In the numeric field the blanks pass but the x
    // fails. A blank on a set position fails even in a numeric field.
    const Case cases[] = {
        {"'('###') '###'-'####", 0, "123a567890", 6},
        {"<01>#'/'<0123>#'/'<89>#", 0, "1 3188", 1},
        {"9999", '9', "1 2x", 3},
        {"<12>99", '9', " 23", 0},
    };
    for (const Case &c : cases) {
        Session s;
        char field[32];
        strcpy(field, c.text);
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 2, field, c.mask, c.type, KEEP_TEXT, nullptr, 0);
        s.pc().key(KEY_CTRL_ENTER);
        s.pc().call([&] {
            EXPECT_EQ(s.pc().cursor_col(), 1 + 2 + c.column) << c.mask;
            EXPECT_EQ(s.pc().attr(1, 3), 0x39) << "the failing field is shown active";
        });
        s.pc().key(KEY_ESC);
        EXPECT_EQ(form_read(), ERR_ESCAPE);
    }
}

TEST(FormCheck, NumericBlanksPass) {
    Session s;
    char n[8] = "1 2 ";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    // Blanks in a numeric field pass, and accepting squeezes them out: 1, blank, 2, blank is
    // stored as 12 after two blanks.
    field_define(0, 0, n, "9999", '9', KEEP_TEXT, nullptr, 0);
    s.pc().key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(n, "  12");
}

TEST(FormTyping, MaskRulesAndCaseConversions) {
    struct Case {
        const char *mask;
        int type;
        const char *typed;
        const char *stored;
    };
    // U and L force upper and lower case, and M capitalises each word's first letter and lowers
    // the rest. Field type U or L converts an X mask too. A refused character is dropped and the
    // next one takes its position, as with the 1 in UUUU, the 2 outside <01> and the a in the
    // excluded set [ab]. Literals are skipped and not stored.
    const Case cases[] = {
        {"UUUU", 0, "ab1c", "ABC "},
        {"LLLL", 0, "ABCD", "abcd"},
        {"MMMMMMMM", 0, "van der", "Van Der "},
        {"XXXX", 'U', "ab-c", "ABC "},
        {"XXXX", 'L', "AbCd", "abcd"},
        {"UUUU", 'L', "abCD", "ABCD"},
        {"LLLL", 'U', "abCD", "ABCD"},
        {"LLUU", 0, "ABcd", "abCD"},
        {"MMMMM", 'U', "aB CD", "Ab Cd"},
        {"UUUU", 'M', "ab c", "Ab C"},
        {"####", 0, "1a234", "1234"},
        {"<01>#", 0, "213", "13"},
        {"[ab]#", 0, "ac2", "c2"},
        {"'('###')'", 0, "123", "123"},
    };
    for (const Case &c : cases) {
        Session s;
        char field[32] = "";
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(0, 0, field, c.mask, c.type, KEEP_CLEAR, nullptr, 0);
        s.pc().type(c.typed);
        s.pc().key(KEY_CTRL_ENTER);
        EXPECT_EQ(form_read(), ERR_OK) << c.mask;
        EXPECT_STREQ(field, c.stored) << c.mask << " " << c.typed;
    }
}

namespace {
void push_on_entry() {
    // Runs when the form enters the field. Home goes to its first position, and the pushed letters
    // are read from the key queue like typed keys, overwriting ON.
    key_push(KEY_HOME);
    key_push_string("OFF");
}
}  // namespace

TEST(FormRoutines, EntryRoutineTypesThroughTheKeyQueue) {
    Session s;
    char first[4] = "", sound[4] = " ON";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(0, 0, first, "XXX", 0, KEEP_TEXT, nullptr, 0);
    field_define(1, 0, sound, "UUU", 0, KEEP_TEXT, nullptr, 0);
    // Called after the second field is defined; in a form without fields the same call gives
    // ERR_NO_FIELDS.
    EXPECT_EQ(field_set_routines(push_on_entry, nullptr), ERR_OK);
    s.pc().key(KEY_TAB).key(KEY_CTRL_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(sound, "OFF");
}
