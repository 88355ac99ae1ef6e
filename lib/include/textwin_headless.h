// The headless PC: an in-memory screen with scripted keys and mouse, a clock
// the test sets, captured bells, printer bytes and standard output, and an
// observable program exit. Install it, run library code or a program's main
// routine, then look at the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/emulated_pc.h"

namespace textwin::headless {

// Thrown when the program ends (exit code inside); Session::run catches it.
struct HeadlessExit {
    int code;
};

// Thrown when the library waits for a key and the script has none left.
struct ScriptExhausted : std::runtime_error {
    explicit ScriptExhausted(const std::string &what) : std::runtime_error(what) {}
};

class HeadlessPc : public EmulatedPc {
public:
    explicit HeadlessPc(int rows = 25, int cols = 80);

    // --- the script, consumed in order ---
    HeadlessPc &key(uint16_t code);                  // one key code
    HeadlessPc &keys(std::initializer_list<uint16_t> codes);
    HeadlessPc &type(const std::string &text);       // characters with US scan codes
    HeadlessPc &tick(int count = 1);                 // idle passes with no input
    HeadlessPc &mouse_move(int row, int col);        // pointer to a cell
    HeadlessPc &mouse_click(int button, int row, int col);  // press and release there
    HeadlessPc &call(std::function<void()> action);  // runs when the script gets there
    // Keys already typed when the next wait begins (type-ahead).
    HeadlessPc &typeahead(uint16_t code);
    size_t script_left() const { return script_.size(); }

    // --- clock ---
    void set_time(int hour, int minute, int second = 0, int hundredths = 0);
    int tick_seconds = 0;  // seconds the clock moves on every idle pass

    // --- what came out ---
    std::string printer;
    std::vector<std::string> output;  // lines written to standard output
    int bells = 0;
    bool mouse_installed = false;
    bool mouse_visible = false;
    bool console_cleared = false;

    // --- the screen ---
    std::string text(int row, int col, int length) const;  // UTF-8
    std::string row_text(int row) const;                    // a whole row, UTF-8
    uint8_t attr(int row, int col) const { return static_cast<uint8_t>(cell(row, col) >> 8); }
    uint8_t ch(int row, int col) const { return static_cast<uint8_t>(cell(row, col)); }
    // Every row as text, then every row of attributes as one letter per
    // distinct attribute, then the letters' legend: readable in a failing
    // test and in a diff, and the format of golden screen files.
    std::string dump() const;
    // The screen as an SVG picture with its cursor (see platform/screen_svg.h).
    std::string svg() const;

    // Platform services.
    void dos_putc(int ch) override;
    void printer_putc(int ch) override;
    bool key_waiting() override;
    int console_read_char() override;
    TimeOfDay time_of_day() override;
    bool mouse_vector_set() override { return mouse_installed; }
    uint16_t read_key() override;
    void idle_pause() override;
    int mouse_reset() override { return mouse_installed ? 0xFFFF : 0; }
    void mouse_show() override { mouse_visible = true; }
    void mouse_hide() override { mouse_visible = false; }
    void mouse_position(int *buttons, int *x, int *y) override;
    void mouse_set_position(int x, int y) override;
    void mouse_press_info(int button) override;
    int mouse_release_info(int button, int *count, int *x, int *y) override;
    void mouse_text_pointer(int, int, int) override {}
    void write_line(const std::string &line) override { output.push_back(line); }
    void clear_console() override;
    [[noreturn]] void exit(int code) override { throw HeadlessExit{code}; }

private:
    struct Event {
        enum Kind { Key, Tick, Move, Click, Call } kind = Key;
        uint16_t code = 0;
        int row = 0, col = 0, button = 0;
        std::function<void()> action;
    };
    // Runs the events that are not keys at the head of the script; false
    // when the script is empty.
    bool step_one_non_key();
    std::deque<Event> script_;
    std::deque<uint16_t> typeahead_;
    long clock_hundredths_ = 0;
    int mouse_x_ = 0, mouse_y_ = 0;
    int releases_[2] = {0, 0};
    int release_x_[2] = {0, 0}, release_y_[2] = {0, 0};
};

// Installs a HeadlessPc for the life of the session and puts the library
// back to its initial state before and after.
class Session {
public:
    explicit Session(int rows = 25, int cols = 80);
    ~Session();
    HeadlessPc &pc() { return pc_; }
    // Runs a program's main routine; returns its exit code (-1 when it
    // returned without exiting).
    int run(const std::function<void()> &main_routine);

private:
    HeadlessPc pc_;
};

}  // namespace textwin::headless
