// The headless PC: an in-memory screen with scripted keys and mouse, a clock
// the test sets, captured bells, printer bytes and standard output, and an
// observable program exit. Start a Session, run library code or a program's
// main routine, then look at the screen. Target textwin_headless.
#pragma once

// C sees the plain calls of textwin_headless_c.h (C++ has them too).
#include "textwin_headless_c.h"

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "textwin_pc.h"

namespace textwin::headless {

// Thrown when the program ends (exit code inside); Session::run catches it.
struct HeadlessExit {
    int code;
};

// Thrown when the library waits for a key and the script has none left.
struct ScriptExhausted : std::runtime_error {
    explicit ScriptExhausted(const std::string &what) : std::runtime_error(what) {}
};

class HeadlessPc {
    // First, so that the members below that refer into it are made after it.
    struct Impl;
    std::unique_ptr<Impl> impl_;

public:
    explicit HeadlessPc(int rows = 25, int cols = 80);
    ~HeadlessPc();
    HeadlessPc(const HeadlessPc &) = delete;
    HeadlessPc &operator=(const HeadlessPc &) = delete;

    // --- the script, consumed in order while the library waits ---
    HeadlessPc &key(uint16_t code);                  // one key code
    HeadlessPc &keys(std::initializer_list<uint16_t> codes);
    HeadlessPc &type(const std::string &text);       // characters with US scan codes
    HeadlessPc &tick(int count = 1);                 // idle passes with no input
    // Mouse buttons: 0 left, 1 right; set mouse_installed before the program
    // detects the mouse.
    HeadlessPc &mouse_move(int row, int col);        // pointer to a cell
    HeadlessPc &mouse_click(int button, int row, int col);  // press and release there
    HeadlessPc &call(std::function<void()> action);  // runs when the script gets there
    // Keys already typed when the next wait begins (type-ahead).
    HeadlessPc &typeahead(uint16_t code);
    size_t script_left() const;

    // --- clock ---
    void set_time(int hour, int minute, int second = 0, int hundredths = 0);
    int tick_seconds = 0;  // seconds the clock moves on every idle pass

    // --- what came out ---
    std::string printer;
    std::vector<std::string> output;  // lines written to standard output
    int bells = 0;
    bool mouse_installed = false;  // whether mouse detection finds a mouse
    bool mouse_visible() const;
    bool &console_cleared;  // the program cleared the console (a test may reset it)

    // --- the PC ---
    AdapterAnswers &answers();  // what adapter detection finds
    int rows() const;
    int cols() const;
    uint16_t *video_memory();  // rows x cols cells, character low, attribute high
    uint16_t cell(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;
    int cursor_start() const;
    int cursor_end() const;
    bool cursor_visible() const;

    // --- the screen ---
    // Screen positions are absolute rows and columns, 0-based.
    std::string text(int row, int col, int length) const;  // UTF-8
    std::string row_text(int row) const;                    // a whole row, UTF-8
    uint8_t attr(int row, int col) const { return static_cast<uint8_t>(cell(row, col) >> 8); }
    uint8_t ch(int row, int col) const { return static_cast<uint8_t>(cell(row, col)); }
    // Every row as text, then every row of attributes as one letter per
    // distinct attribute, then the letters' legend: readable in a failing
    // test and in a diff, and the format of golden screen files.
    std::string dump() const;
    // The screen as an SVG picture with its cursor: the PC's colours, code
    // page 437 glyphs, box lines drawn as shapes.
    std::string svg() const;

private:
    friend class Session;
    void install(bool on);  // makes this the machine the library runs on
};

// Installs a HeadlessPc for the life of the session and puts the library
// back to its initial state before and after.
// One session at a time: it installs its PC as the machine the library runs on,
// so create it before the first library call of a test.
class Session {
public:
    explicit Session(int rows = 25, int cols = 80);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    HeadlessPc &pc() { return pc_; }
    // Runs a program's main routine; returns its exit code (-1 when it
    // returned without exiting).
    // ScriptExhausted and the test's own exceptions pass on to the caller.
    int run(const std::function<void()> &main_routine);

private:
    HeadlessPc pc_;
};

}  // namespace textwin::headless

#endif  // __cplusplus
