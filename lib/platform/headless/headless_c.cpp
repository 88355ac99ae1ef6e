// The headless PC's plain calls: one session held here, the script handed to
// it, a run that turns the program's end (or a wait the script cannot
// answer) into a result.
#include "textwin_headless_c.h"

#include "emulated_pc.h"
#include "textwin_headless.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the one session for the process; row_text and screen_text keep the strings whose c_str()
// the accessors below return.
std::unique_ptr<textwin::headless::Session> session;
std::string row_text;
std::string screen_text;

// False whenever no session exists.
bool on_screen(int row, int col) {
    return session && row >= 0 && col >= 0 && row < session->pc().rows() && col < session->pc().cols();
}

}  // namespace

extern "C" int textwin_headless_start(int rows, int cols) {
    // Refuses to start while a session exists or a machine is already installed.
    if (session || textwin::machine_installed()) return TEXTWIN_ALREADY_STARTED;
    // Both dimensions must lie in 1..255.
    if (rows < 1 || rows > 255 || cols < 1 || cols > 255) return TEXTWIN_BAD_SIZE;
    session = std::make_unique<textwin::headless::Session>(rows, cols);
    return TEXTWIN_OK;
}

extern "C" void textwin_headless_end(void) {
    // After this, the other calls see no session and return their empty or default answers.
    session.reset();
    row_text.clear();
    screen_text.clear();
}

extern "C" void textwin_headless_key(uint16_t code) {
    if (session) session->pc().key(code);
}

extern "C" void textwin_headless_type(const char *text) {
    if (session && text) session->pc().type(text);
}

extern "C" void textwin_headless_tick(int count) {
    if (session && count > 0) session->pc().tick(count);
}

// A run that finds the script used up returns TEXTWIN_SCRIPT_ENDED and leaves *exit_code
// untouched.
extern "C" int textwin_headless_run(int (*main_routine)(void), int *exit_code) {
    if (!session) return TEXTWIN_NOT_STARTED;
    bool returned = false;
    int returned_code = 0;
    int code;
    try {
        code = session->run([&] {
            returned_code = main_routine();
            returned = true;
        });
    } catch (const textwin::headless::ScriptExhausted &) {
        return TEXTWIN_SCRIPT_ENDED;
    }
    // A main routine that returns ends the program with its value.
    if (returned) code = returned_code;
    // exit_code may be null when the caller does not want the code.
    if (exit_code) *exit_code = code;
    return TEXTWIN_OK;
}

extern "C" const char *textwin_headless_row(int row) {
    row_text = on_screen(row, 0) ? session->pc().row_text(row) : std::string();
    return row_text.c_str();
}

extern "C" int textwin_headless_char(int row, int col) {
    // Gives -1 off screen or when there is no session; the same holds for textwin_headless_attr.
    return on_screen(row, col) ? session->pc().ch(row, col) : -1;
}

extern "C" int textwin_headless_attr(int row, int col) {
    return on_screen(row, col) ? session->pc().attr(row, col) : -1;
}

extern "C" const char *textwin_headless_screen(void) {
    screen_text = session ? session->pc().dump() : std::string();
    return screen_text.c_str();
}

extern "C" const char *textwin_headless_output(int index) {
    // Gives nullptr with no session, for a negative index, or past the last output line.
    if (!session || index < 0) return nullptr;
    const std::vector<std::string> &lines = session->pc().output;
    return static_cast<size_t>(index) < lines.size() ? lines[index].c_str() : nullptr;
}
