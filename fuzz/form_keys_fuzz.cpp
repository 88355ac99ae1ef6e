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
    form_invariants::SampleForm form;
    form.define();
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
