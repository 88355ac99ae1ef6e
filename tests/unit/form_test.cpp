/*
 * Checks field definition and form reading apart from key editing. The cases cover how
 * field_define shapes the caller's buffer and draws the field, and which masks, coordinates and
 * allocation failures it refuses. They also cover how literals, sets and hidden positions are
 * drawn and how form_read handles a missing window, form or fields. Two forms stacked in one
 * window are read newest first, and a field's mask is parsed into input positions.
 */
#include "textwin.h"
#include "textwin_alloc.h"
#include "textwin_headless.h"
#include "../../lib/src/mask_elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using textwin::headless::Session;

namespace {
// Window interior starts at screen (1, 1).
void form_window() {
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
}
}  // namespace

TEST(FieldDefine, KeepValuesShapeTheBuffer) {
    Session s;
    form_window();
    char kept[8] = "abc";
    // KEEP_TEXT pads abc to the five positions, KEEP_CLEAR blanks the buffer, and KEEP_REPLACE
    // cuts the longer text to five.
    EXPECT_EQ(field_define(0, 0, kept, "XXXXX", 0, KEEP_TEXT, nullptr, 0), ERR_OK);
    EXPECT_STREQ(kept, "abc  ");
    char cleared[8] = "abc";
    EXPECT_EQ(field_define(1, 0, cleared, "XXXXX", 0, KEEP_CLEAR, nullptr, 0), ERR_OK);
    EXPECT_STREQ(cleared, "     ");
    char cut[12] = "abcdefgh";
    EXPECT_EQ(field_define(2, 0, cut, "XXXXX", 0, KEEP_REPLACE, nullptr, 0), ERR_OK);
    EXPECT_STREQ(cut, "abcde");
    EXPECT_EQ(s.pc().text(1, 1, 5), "abc  ");
    EXPECT_EQ(s.pc().attr(1, 1), 0x35);
}

TEST(FieldDefine, MalformedMasksAndBadPositionsAreRefused) {
    Session s;
    form_window();
    char buffer[300] = "x";
    // A mask with only a literal, an empty one, unclosed quotes or sets, and one with two points
    // are all refused, as is a 255-character mask.
    for (const char *mask : {"'only text'", "", "#Z", "'open", "<01", "9.9.9"}) {
        EXPECT_EQ(field_define(0, 0, buffer, mask, 0, KEEP_TEXT, nullptr, 0), ERR_BAD_MASK) << mask;
    }
    const std::string huge(255, 'X');
    EXPECT_EQ(field_define(0, 0, buffer, huge.c_str(), 0, KEEP_TEXT, nullptr, 0), ERR_BAD_MASK);
    EXPECT_EQ(field_define(0, 69, buffer, "X", 0, KEEP_TEXT, nullptr, 0), ERR_BAD_COORD);
    EXPECT_EQ(win_active->form->fields, nullptr);
    // With the next allocation failing, the define gives ERR_NO_MEMORY and adds no field;
    // lx_alloc_never_fail turns failures off again.
    lx_alloc_fail_after(0);
    EXPECT_EQ(field_define(0, 0, buffer, "XX", 0, KEEP_TEXT, nullptr, 0), ERR_NO_MEMORY);
    lx_alloc_never_fail();
    EXPECT_EQ(win_active->form->fields, nullptr);
    win_open(5, 5, 10, 30, BOX_SINGLE, 0x07, 0x07);  // a window without a form
    EXPECT_EQ(field_define(0, 0, buffer, "XX", 0, KEEP_TEXT, nullptr, 0), ERR_NO_FORM);
}

TEST(FieldDraw, LiteralsNumbersAndHiddenPositions) {
    Session s;
    form_window();
    // The buffer holds only input positions: literals are drawn between them, a numeric field is
    // drawn right-aligned without changing its buffer, and P positions or type P show blanks.
    char date[11] = "123188";
    field_define(0, 0, date, "<01>#'/'<0123>#'/'<89>#", 0, KEEP_TEXT, nullptr, 0);
    EXPECT_EQ(s.pc().text(1, 1, 8), "12/31/88");
    char quantity[7] = "12  ";
    field_define(1, 0, quantity, "9999", '9', KEEP_TEXT, nullptr, 0);
    EXPECT_EQ(s.pc().text(2, 1, 4), "  12");
    EXPECT_STREQ(quantity, "12  ");
    char secret[9] = "abc";
    field_define(2, 0, secret, "'<'PPP'>'", 0, KEEP_TEXT, nullptr, 0);
    EXPECT_EQ(s.pc().text(3, 1, 5), "<   >");
    char typed_secret[9] = "abc";
    field_define(3, 0, typed_secret, "XXX", 'P', KEEP_TEXT, nullptr, 0);
    EXPECT_EQ(s.pc().text(4, 1, 3), "   ");
}

// Every input position of a hidden field shows as a blank, sets included,
// when defined, while typing (also in insert mode) and after a redraw.
TEST(FieldDraw, HiddenFieldHidesSetPositionsToo) {
    Session s;
    form_window();
    char secret[8] = "bzQ7";
    // Both sets, the X and the # of the secret all show as blanks; only the literal dash is drawn.
    field_define(0, 0, secret, "<ab>[xy]X'-'#", 'P', KEEP_TEXT, nullptr, 0);
    EXPECT_EQ(s.pc().text(1, 1, 5), "   - ");
    s.pc().type("a");
    s.pc().call([&] { EXPECT_EQ(s.pc().text(1, 1, 5), "   - ") << "typed into a set position"; });
    s.pc().key(KEY_HOME).key(KEY_INS).type("b");
    s.pc().call([&] { EXPECT_EQ(s.pc().text(1, 1, 5), "   - ") << "insert mode moves the rest along"; });
    s.pc().key(KEY_CTRL_R);
    s.pc().call([&] { EXPECT_EQ(s.pc().text(1, 1, 5), "   - ") << "the field restored and redrawn"; });
    s.pc().key(KEY_ESC);
    EXPECT_EQ(form_read(), ERR_ESCAPE);
    EXPECT_EQ(s.pc().text(1, 1, 5), "   - ");
}

TEST(FormRead, ErrorsAndTwoFormsInOneWindow) {
    Session s;
    EXPECT_EQ(form_read(), ERR_NO_WINDOW);
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    EXPECT_EQ(form_read(), ERR_NO_FORM);
    form_begin(0x35, 0x39);
    char older[4] = "";
    field_define(0, 0, older, "XXX", 0, KEEP_CLEAR, nullptr, 0);
    // A second form_begin starts a new, empty form that hides the first. The first read ends the
    // newer form, the next read ends the older one, and then the window holds no form.
    form_begin(0x35, 0x39);
    EXPECT_EQ(form_read(), ERR_NO_FIELDS);
    EXPECT_EQ(field_set_routines(nullptr, nullptr), ERR_NO_FIELDS);
    char newer[4] = "";
    field_define(1, 0, newer, "XXX", 0, KEEP_CLEAR, nullptr, 0);
    s.pc().type("abc").key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(newer, "abc");
    EXPECT_STREQ(older, "   ");
    s.pc().type("xyz").key(KEY_ENTER);
    EXPECT_EQ(form_read(), ERR_OK);
    EXPECT_STREQ(older, "xyz");
    EXPECT_EQ(win_active->form, nullptr);
}

// The elements a mask is parsed into when its field is defined: where each
// input position stands on the screen, what it is, and whether the decimal
// point comes before it.
TEST(FieldLayout, InputPositionsOfTheMasks) {
    struct Case {
        const char *mask;
        std::vector<int> columns;
        std::string kinds;  // per position: p mask character, i inclusive set, x exclusive set
        std::vector<int> after_point;
    };
    // The date's literals at columns 2 and 5 are skipped. In 999.99 the point at column 3 marks
    // the last two positions as after_point. The double-quoted literal takes columns 0 to 2, so
    // the empty set sits at column 3.
    const Case cases[] = {
        {"<01>#'/'<0123>#'/'<89>#", {0, 1, 3, 4, 6, 7}, "ipipip", {0, 0, 0, 0, 0, 0}},
        {"'('###') '###'-'####", {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}, "pppppppppp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"999.99", {0, 1, 2, 4, 5}, "ppppp", {0, 0, 0, 1, 1}},
        {"[xyz]XP H", {0, 1, 2, 3}, "xppp", {0, 0, 0, 0}},
        {"\"a'b\"<>U", {3, 4}, "ip", {0, 0}},
    };
    for (const Case &c : cases) {
        Session s;
        form_window();
        char buffer[32] = "";
        ASSERT_EQ(field_define(0, 0, buffer, c.mask, 0, KEEP_CLEAR, nullptr, 0), ERR_OK) << c.mask;
        const Field *f = win_active->form->fields;
        ASSERT_EQ(f->length, static_cast<int>(c.columns.size())) << c.mask;
        for (int i = 0; i < f->length; ++i) {
            const MaskElement &e = position_element(f, i);
            EXPECT_EQ(e.column, c.columns[i]) << c.mask << " position " << i;
            EXPECT_EQ(e.index, i) << c.mask;
            const char kind = e.kind == MaskElement::Position ? 'p' : e.kind == MaskElement::IncludedSet ? 'i' : 'x';
            EXPECT_EQ(kind, c.kinds[i]) << c.mask << " position " << i;
            EXPECT_EQ(e.after_point, c.after_point[i] == 1) << c.mask << " position " << i;
            // The offset indexes "<[" by kind minus one, so a set's offset points at its opening
            // bracket; a plain position's offset points at its mask character.
            EXPECT_EQ(c.mask[e.mask_offset], e.kind == MaskElement::Position ? e.mask_char : "<["[e.kind - 1])
                << c.mask << " position " << i;
        }
    }
}
