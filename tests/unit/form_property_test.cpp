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
// The non-character keys the random scripts draw from, one pick in three.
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
        form_invariants::SampleForm form;
        form.define();
        std::string broken;
        for (int i = 0; i < 300; ++i) {
            const unsigned pick = random() % 3;
            uint16_t key;
            if (pick == 0) key = editing_keys[random() % std::size(editing_keys)];
            else {
                // The range 0x20 to 0x7E is printable ASCII, sent with the scan code key_scan_code
                // gives for it.
                const int ch = 0x20 + static_cast<int>(random() % 0x5F);
                key = static_cast<uint16_t>((key_scan_code(ch) << 8) | ch);
            }
            s.pc().key(key);
            s.pc().call([&] {
                // The check runs only while a window is open. Only the first report is kept, so
                // the failure names the earliest break.
                if (broken.empty() && win_count) broken = form_invariants::check(win_active->form);
            });
        }
        // Esc ends each script, and the form may end in either result.
        s.pc().key(KEY_ESC);
        const int result = form_read();
        EXPECT_TRUE(result == ERR_OK || result == ERR_ESCAPE);
        EXPECT_EQ(broken, "") << "seed " << seed;
    }
}
