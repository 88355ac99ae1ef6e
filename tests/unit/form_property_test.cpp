// Random key scripts over a form with several masks never break the
// editor's invariants.
#include "../support/form_invariants.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using textwin::headless::Session;

namespace {
const uint16_t editing_keys[] = {
    KEY_BACKSPACE, KEY_CTRL_BACKSPACE, KEY_TAB,   KEY_SHIFT_TAB, KEY_CTRL_R,     KEY_CTRL_T,    KEY_CTRL_Y,
    KEY_CTRL_U,    KEY_ENTER,          KEY_PERIOD, KEY_PAD_PERIOD, KEY_HOME,     KEY_UP,        KEY_LEFT,
    KEY_RIGHT,     KEY_END,            KEY_DOWN,  KEY_INS,       KEY_DEL,        KEY_CTRL_LEFT, KEY_CTRL_RIGHT,
    KEY_CTRL_END,  KEY_CTRL_HOME,
};
}  // namespace

TEST(FormProperty, RandomKeysKeepTheInvariants) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        Session s;
        char date[11] = "", quantity[8] = "12", amount[8] = "", name[24] = "ann", phone[12] = "", code[8] = "";
        win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
        form_begin(0x35, 0x39);
        field_define(1, 2, date, "<01>#'/'<0123>#'/'<89>#", 0, KEEP_TEXT, nullptr, 0);
        field_define(1, 20, quantity, "9999", '9', KEEP_TEXT, nullptr, 0);
        field_define(3, 2, amount, "999.99", '9', KEEP_CLEAR, nullptr, 0);
        field_define(3, 20, name, "MMMMMMMMMMMMMMMMMMMM", 0, KEEP_REPLACE, nullptr, 0);
        field_define(5, 2, phone, "'('###') '###'-'####", 0, KEEP_TEXT, nullptr, 0);
        field_define(5, 30, code, "[xyz]XP H", 'U', KEEP_TEXT, nullptr, 0);
        std::string broken;
        for (int i = 0; i < 300; ++i) {
            const unsigned pick = random() % 3;
            uint16_t key;
            if (pick == 0) key = editing_keys[random() % std::size(editing_keys)];
            else {
                const int ch = 0x20 + static_cast<int>(random() % 0x5F);
                key = static_cast<uint16_t>((key_scan_code(ch) << 8) | ch);
            }
            s.pc().key(key);
            s.pc().call([&] {
                if (broken.empty() && win_count) broken = form_invariants::check(win_active->form);
            });
        }
        s.pc().key(KEY_ESC);
        const int result = form_read();
        EXPECT_TRUE(result == ERR_OK || result == ERR_ESCAPE);
        EXPECT_EQ(broken, "") << "seed " << seed;
    }
}
