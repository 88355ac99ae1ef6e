// A test's session: the headless PC installed for the library, the library
// put back to its initial state before and after.
#include "textwin.h"
#include "textwin_headless.h"

namespace textwin::headless {

Session::Session(int rows, int cols) : pc_(rows, cols) {
    textwin_reset();
    pc_.install(true);
}

Session::~Session() {
    textwin_reset();
    pc_.install(false);
}

int Session::run(const std::function<void()> &main_routine) {
    try {
        main_routine();
    } catch (const HeadlessExit &e) {
        return e.code;
    }
    return -1;
}

}  // namespace textwin::headless
