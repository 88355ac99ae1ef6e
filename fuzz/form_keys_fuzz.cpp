// Arbitrary key codes into a form with several masks: the editor's
// invariants hold after every key, and nothing overruns a buffer.
#include "../tests/support/form_invariants.h"
#include "textwin.h"
#include "textwin_headless.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    textwin::headless::Session s;
    char date[11] = "", quantity[8] = "12", amount[8] = "", name[24] = "ann", phone[12] = "", code[8] = "";
    win_open(0, 0, 20, 70, BOX_SINGLE, 0x07, 0x07);
    form_begin(0x35, 0x39);
    field_define(1, 2, date, "<01>#'/'<0123>#'/'<89>#", 0, KEEP_TEXT, nullptr, 0);
    field_define(1, 20, quantity, "9999", '9', KEEP_TEXT, nullptr, 0);
    field_define(3, 2, amount, "999.99", '9', KEEP_CLEAR, nullptr, 0);
    field_define(3, 20, name, "MMMMMMMMMMMMMMMMMMMM", 0, KEEP_REPLACE, nullptr, 0);
    field_define(5, 2, phone, "'('###') '###'-'####", 0, KEEP_TEXT, nullptr, 0);
    field_define(5, 30, code, "[xyz]XP H", 'U', KEEP_TEXT, nullptr, 0);
    for (size_t i = 0; i + 1 < size && i < 4000; i += 2) {
        s.pc().key(static_cast<uint16_t>(data[i] << 8 | data[i + 1]));
        s.pc().call([] {
            const std::string broken = form_invariants::check(win_count ? win_active->form : nullptr);
            if (!broken.empty()) {
                std::fprintf(stderr, "%s\n", broken.c_str());
                std::abort();
            }
        });
    }
    try {
        form_read();
    } catch (const textwin::headless::ScriptExhausted &) {
        // The keys ran out while the form still waited.
    }
    return 0;
}
